#pragma once
// The 20 x 20 block tiles: the four styles of the seven piece kinds and the
// three special tiles (dynamite, bomb, letter).

#include <QImage>

namespace Art {

QImage FlatTile(int column);     // style 0: bevelled square
QImage GemTile(int column);      // style 1: cut gem on black, inside GemMask()
QImage PyramidTile(int column);  // style 2: four triangles
QImage GreyTile();               // style 3: one grey tile for every kind

QImage GemMask();
QImage DynamiteTile();           // on black, inside DynamiteMask()
QImage DynamiteMask();
QImage BombTile();               // on black, inside BombMask()
QImage BombMask();
QImage LetterTile();

}  // namespace Art
