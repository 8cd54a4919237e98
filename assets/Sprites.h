#pragma once
// The sprite part of the sheet: every image the game cuts out, painted into
// the well where the window never shows it, with the separator lines between.

#include <QImage>

namespace Art {

void PaintSprites(QImage& sheet);

}  // namespace Art
