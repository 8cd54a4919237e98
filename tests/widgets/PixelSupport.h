#pragma once
// Small helpers for looking at pixels in the widget tests.

#include <QColor>
#include <QImage>
#include <QRect>

#include <optional>
#include <ostream>
#include <string>

#include "drawing/Images.h"

// The images cut from the built-in sheet, made once for all tests.
const Images& SheetImages();
const QImage& Sheet();

inline QColor At(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

inline std::string Describe(const QColor& c)
{
    return "rgb(" + std::to_string(c.red()) + ", " + std::to_string(c.green()) + ", " + std::to_string(c.blue()) +
           ")";
}

// Failures name a colour by its parts, not by the bytes of the object.
inline void PrintTo(const QColor& c, std::ostream* out)
{
    *out << Describe(c);
}

// Whether the rectangle `from` of `a` shows the same colours as `b` at `to`
// (alpha ignored); on a mismatch the first differing point is named.
std::optional<std::string> RegionDiff(const QImage& a, QRect from, const QImage& b, QPoint to);
std::optional<std::string> ImageDiff(const QImage& a, const QImage& b);

// Bounding box of the pixels in `area` that are not black.
QRect InkBox(const QImage& image, QRect area);

// Where the sheet holds TileSet[style][column] in the sheet.
QRect TileRegion(int style, int column);
