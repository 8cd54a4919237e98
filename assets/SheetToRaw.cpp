// Turns the committed spritesheet.png into the form the game embeds, two
// pictures of bare rows of 32-bit RGB pixels as the game draws with them
// (0xffRRGGBB in the machine's own byte order: the program is built where it
// runs), top to bottom, without header or padding:
//   - the whole sheet with the well blacked out, which is the window's
//     background just as the game shows it;
//   - after it, the well's own pixels, where the sprites lie.
// Decoding a PNG at every start costs more than the rest of the start-up of
// the window; rows in the drawing format, with the well already covered,
// need neither a decoder nor a conversion nor a copy: the game uses them
// where they lie in the program file.
//
// Usage: sprite_sheet_raw IN.png OUT.rgb

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <cstdio>

#include "assets/SpriteLayout.h"

namespace {

bool WriteRows(QFile& out, const QImage& image)
{
    const qint64 rowBytes = qint64{image.width()} * 4;
    for (int y = 0; y < image.height(); ++y)
        if (out.write(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes) != rowBytes) return false;
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s IN.png OUT.rgb\n", argv[0]);
        return 2;
    }
    const QImage sheet = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (sheet.width() != SpriteLayout::SheetWidth || sheet.height() != SpriteLayout::SheetHeight) {
        std::fprintf(stderr, "%s: not a %d x %d picture\n", argv[1], SpriteLayout::SheetWidth,
                     SpriteLayout::SheetHeight);
        return 1;
    }
    constexpr SpriteRegion cover = SpriteLayout::WellCover;
    const QRect well(cover.X, cover.Y, cover.W, cover.H);
    QImage covered = sheet.copy();
    QPainter(&covered).fillRect(well, Qt::black);
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || !WriteRows(out, covered) ||
        !WriteRows(out, sheet.copy(well)) || !out.flush()) {
        std::fprintf(stderr, "%s: %s\n", argv[2], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
