#pragma once
// The program's icon: a piece about to drop into the gap it fills, laid out
// from the game's own flat tiles.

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
