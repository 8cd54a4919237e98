#include "assets/Icon.h"

#include <QPainter>
#include <QTextStream>
#include <array>

#include "assets/SpriteLayout.h"
#include "assets/SpriteSheet.h"

namespace Art {
namespace {

constexpr int Tile = SpriteLayout::TileSize;
constexpr int Cells = 4;
constexpr int NaturalSize = Cells * Tile;

// The flat tile column of each cell, row by row, -1 for a clear cell: a
// purple T above the T-shaped gap that completes the two rows below it.
constexpr int Clear = -1;
constexpr std::array<std::array<int, Cells>, Cells> Layout{{
    {Clear, 3, 3, 3},
    {Clear, Clear, 3, Clear},
    {0, Clear, Clear, Clear},
    {0, 4, Clear, 2},
}};

// Whole-number enlargements up to this share of the icon's size in empty
// border look better than a smoothed picture that fills it.
constexpr int MostBorderShare = 8;

QImage TransparentCanvas(int width, int height)
{
    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    return canvas;
}

// A flat tile (style 0) as the built-in sprite sheet holds it, in the well's pixels.
QImage FlatTile(const QImage& well, int column)
{
    constexpr SpriteRegion cover = SpriteLayout::WellCover;
    const SpriteRegion tile = SpriteLayout::TileSource(0, column);
    return well.copy(tile.X - cover.X, tile.Y - cover.Y, tile.W, tile.H);
}

QImage Enlarged(const QImage& picture, int factor)
{
    return picture.scaled(picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QImage Centred(const QImage& picture, int size)
{
    QImage square = TransparentCanvas(size, size);
    QPainter p(&square);
    p.drawImage((size - picture.width()) / 2, (size - picture.height()) / 2, picture);
    return square;
}

QString SvgColour(QRgb pixel)
{
    return QStringLiteral("#%1").arg(pixel & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

}  // namespace

QImage IconPicture()
{
    const QImage well = LoadStoredSheet().Well;
    QImage icon = TransparentCanvas(NaturalSize, NaturalSize);
    QPainter p(&icon);
    for (int row = 0; row < Cells; ++row)
        for (int column = 0; column < Cells; ++column)
            if (const int tile = Layout[row][column]; tile != Clear)
                p.drawImage(column * Tile, row * Tile, FlatTile(well, tile));
    return icon;
}

QImage IconPicture(int size)
{
    const QImage natural = IconPicture();
    const int factor = size / NaturalSize;
    if (factor >= 1 && (size - factor * NaturalSize) * MostBorderShare <= size)
        return Centred(Enlarged(natural, factor), size);
    const QImage larger = Enlarged(natural, factor + 1);
    return larger.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QString IconSvg()
{
    const QImage icon = IconPicture();
    QString svg;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << NaturalSize << "\" height=\"" << NaturalSize
        << "\" viewBox=\"0 0 " << NaturalSize << ' ' << NaturalSize << "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width();) {
            const QRgb pixel = icon.pixel(x, y);
            int end = x + 1;
            while (end < icon.width() && icon.pixel(end, y) == pixel) ++end;
            if (qAlpha(pixel) != 0)
                out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x << "\" height=\"1\" fill=\""
                    << SvgColour(pixel) << "\"/>\n";
            x = end;
        }
    }
    out << "</svg>\n";
    return svg;
}

}  // namespace Art
