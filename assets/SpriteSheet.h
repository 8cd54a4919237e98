#pragma once
// The sprite sheet built into the program.

#include <QImage>

// The 601 x 440 sheet as a 32-bit RGB image; a null image if the program was
// built without it.
QImage LoadSpriteSheet();
