#pragma once
// The program's icon: a piece about to drop into the gap it fills, laid out
// from the flat tiles of the built-in sprite sheet. The installed icons and
// the icon on the program's windows are drawn by this one code.

#include <QImage>
#include <QString>

namespace Art {

// The icon at its natural size, 80 x 80 pixels (four by four tiles), with a
// transparent ground.
QImage IconPicture();

// The icon as a square PNG picture of the given size: whole-number
// enlargements keep the tiles' pixels sharp, smaller sizes are smoothed down.
QImage IconPicture(int size);

// The natural-size icon as SVG, one rectangle per run of equal pixels, so it
// scales without blurring.
QString IconSvg();

}  // namespace Art
