// Turns the committed spritesheet.png into the form the game embeds: bare
// 24-bit RGB rows, top to bottom, without header or padding. Decoding a PNG
// at every start costs more than the rest of the start-up of the window, and
// the raw rows need no decoder at all.
//
// Usage: sprite_sheet_raw IN.png OUT.rgb

#include <QFile>
#include <QImage>

#include <cstdio>

#include "assets/SpriteLayout.h"

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IN.png OUT.rgb\n", argv[0]);
        return 2;
    }
    const QImage sheet = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB888);
    if (sheet.width() != SpriteLayout::SheetWidth || sheet.height() != SpriteLayout::SheetHeight) {
        std::fprintf(stderr, "%s: not a %d x %d picture\n", argv[1], SpriteLayout::SheetWidth,
                     SpriteLayout::SheetHeight);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(out.errorString()));
        return 1;
    }
    const qint64 rowBytes = qint64{SpriteLayout::SheetWidth} * 3;
    for (int y = 0; y < sheet.height(); ++y) {
        if (out.write(reinterpret_cast<const char*>(sheet.constScanLine(y)), rowBytes) != rowBytes) {
            std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(out.errorString()));
            return 1;
        }
    }
    return out.flush() ? 0 : 1;
}
