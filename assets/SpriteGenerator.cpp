// Draws the game's sprite sheet and writes it as a PNG, or draws the
// program's icon from the same tiles:
//   sprite_generator <out.png>                   the sprite sheet
//   sprite_generator --icon <size> <out.png>     the icon, size x size pixels
//   sprite_generator --icon-svg <out.svg>        the icon as SVG
// The sheet is committed; run this after changing the artwork and commit both.
// The icons are drawn by the build. Every random detail comes from fixed
// seeds, so the output is the same on every run.

#include <QFile>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assets/Background.h"
#include "assets/Icon.h"
#include "assets/SpriteLayout.h"
#include "assets/Sprites.h"

namespace {

int Usage(const char* program) {
    std::fprintf(stderr, "usage: %s <out.png>\n       %s --icon <size> <out.png>\n       %s --icon-svg <out.svg>\n",
                 program, program, program);
    return 2;
}

int Written(bool ok, const char* path) {
    if (ok) return 0;
    std::fprintf(stderr, "cannot write %s\n", path);
    return 1;
}

bool SaveSheet(const char* path) {
    QImage sheet = Art::PaintBackground(SpriteLayout::SheetWidth, SpriteLayout::SheetHeight);
    Art::PaintSprites(sheet);
    // 24-bit RGB: the game wants an opaque sheet.
    return sheet.convertToFormat(QImage::Format_RGB888).save(QString::fromLocal8Bit(path), "PNG");
}

bool SaveIcon(int size, const char* path) {
    return Art::IconPicture(size).convertToFormat(QImage::Format_ARGB32).save(QString::fromLocal8Bit(path), "PNG");
}

bool SaveIconSvg(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    const QByteArray svg = Art::IconSvg().toUtf8();
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(svg) == svg.size();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 2 && argv[1][0] != '-') return Written(SaveSheet(argv[1]), argv[1]);
    if (argc == 4 && std::strcmp(argv[1], "--icon") == 0) {
        const int size = std::atoi(argv[2]);
        if (size < 1) return Usage(argv[0]);
        return Written(SaveIcon(size, argv[3]), argv[3]);
    }
    if (argc == 3 && std::strcmp(argv[1], "--icon-svg") == 0) return Written(SaveIconSvg(argv[2]), argv[2]);
    return Usage(argv[0]);
}
