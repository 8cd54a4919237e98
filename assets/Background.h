#pragma once
// The window background part of the sheet: stone, logo, the black well, the
// preview box and the status panels with their captions.

#include <QImage>

namespace Art {

// The whole background, painted into a new image of the given size.
QImage PaintBackground(int width, int height);

}  // namespace Art
