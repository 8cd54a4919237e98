// Draws the game's sprite sheet and writes it as a PNG:
//   sprite_generator <out.png>
// The sheet is committed; run this after changing the artwork and commit both.
// Every random detail comes from fixed seeds, so the output is the same on
// every run.

#include <QImage>
#include <cstdio>

#include "assets/Background.h"
#include "assets/SpriteLayout.h"
#include "assets/Sprites.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <out.png>\n", argv[0]);
        return 2;
    }
    QImage sheet = Art::PaintBackground(SpriteLayout::SheetWidth, SpriteLayout::SheetHeight);
    Art::PaintSprites(sheet);
    // 24-bit RGB: the game wants an opaque sheet.
    if (!sheet.convertToFormat(QImage::Format_RGB888).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
