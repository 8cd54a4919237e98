/*
 * Cuts the built-in sprite sheet into images once, on first use, and compares pictures pixel by
 * pixel with alpha masked out. The comparisons return nothing on a match and a text naming the
 * mismatch otherwise.
 */
#include "PixelSupport.h"

const QImage& Sheet()
{
    static const QImage sheet = LoadSpriteSheet().convertToFormat(QImage::Format_RGB32);
    return sheet;
}

const Images& SheetImages()
{
    static const Images images = CreateImages(Sheet());
    return images;
}

std::optional<std::string> RegionDiff(const QImage& a, QRect from, const QImage& b, QPoint to)
{
    for (int y = 0; y < from.height(); ++y)
        for (int x = 0; x < from.width(); ++x) {
            const QRgb pa = a.pixel(from.x() + x, from.y() + y) & RGB_MASK;
            const QRgb pb = b.pixel(to.x() + x, to.y() + y) & RGB_MASK;
            if (pa != pb)
                return "differs at offset (" + std::to_string(x) + ", " + std::to_string(y) + "): " +
                       Describe(QColor(pa)) + " vs " + Describe(QColor(pb));
        }
    return std::nullopt;
}

std::optional<std::string> ImageDiff(const QImage& a, const QImage& b)
{
    // Checked first because RegionDiff takes its extent from `a` alone and would read outside a
    // smaller `b`.
    if (a.size() != b.size()) return std::string("sizes differ");
    return RegionDiff(a, a.rect(), b, {0, 0});
}

QRect InkBox(const QImage& image, QRect area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & RGB_MASK) != 0) box |= QRect(x, y, 1, 1);
    // Stays a null rectangle when the area is all black.
    return box;
}

QRect TileRegion(int style, int column)
{
    // Columns 7 to 9 come before the style test, so they give the same place in every style.
    // Otherwise style 2, column 5 gives (292, 368).
    if (column == 7) return {332, 326, 20, 20};
    if (column == 8) return {332, 347, 20, 20};
    if (column == 9) return {332, 368, 20, 20};
    if (style == 3) return {314, 390, 20, 20};
    return {192 + 20 * column, 326 + 21 * style, 20, 20};
}
