#pragma once
// The sprite sheet built into the program.

#include <QImage>

// The sheet as the program carries it: the window's background as it is
// shown, with the well blacked out, and apart from it the well's own pixels,
// where the sprites lie. Both are the program file's bytes, used in place
// without a copy. Null images if the program was built without the sheet.
struct StoredSheet {
    QImage Background;  // SpriteLayout::WindowBackground, the well black
    QImage Well;        // SpriteLayout::WellCover of the sheet
};
StoredSheet LoadStoredSheet();

// The whole 601 x 440 sheet as a 32-bit RGB image, put together from the
// stored form; a null image if the program was built without it.
QImage LoadSpriteSheet();
