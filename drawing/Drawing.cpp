#include "drawing/Drawing.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "drawing/BuiltInFont.h"

namespace {
constexpr int DotsPerInch = 96;
constexpr int PointsPerInch = 72;
constexpr int DotsPerMetreAt96Dpi = 3780;

// numerator / denominator rounded half away from zero; denominator > 0.
int RoundedQuotient(int numerator, int denominator)
{
    const int magnitude = (2 * std::abs(numerator) + denominator) / (2 * denominator);
    return numerator < 0 ? -magnitude : magnitude;
}

QRect DrawTextInCell(QPainter& painter, int x, int y, int width, const QString& text, const QColor& colour,
                     const QColor& ground)
{
    const QRect cell(x, y, width, TextCellHeight(painter));
    painter.fillRect(cell, ground);
    return cell | BuiltInFont::For(painter.font()).Draw(painter, {x, y}, text, colour);
}
}  // namespace

QImage MakeBackBuffer(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(DotsPerMetreAt96Dpi);
    image.setDotsPerMeterY(DotsPerMetreAt96Dpi);
    image.fill(Colours::Black);
    return image;
}

QFont ArialFont(int points, bool bold)
{
    // Only the size and the weight are read: the letters come from the
    // built-in face, never from a font the machine resolves.
    QFont font(QStringLiteral("Liberation Sans"));
    // A pixel size, not a point size: the logical DPI of the screen (which
    // may read 144 with scaling switched off) must not change the letters.
    font.setPixelSize(static_cast<int>(std::lround(points * DotsPerInch / double(PointsPerInch))));
    font.setBold(bold);
    return font;
}

void CopyRect(QPainter& painter, QPoint to, const QImage& source, QRect from)
{
    painter.drawImage(to, source, from);
}

void CopyImage(QPainter& painter, QPoint to, const QImage& source)
{
    painter.drawImage(to, source);
}

void CopyPixels(QImage& target, QPoint to, const QImage& source, QRect from)
{
    Q_ASSERT(target.format() == QImage::Format_RGB32 && source.format() == QImage::Format_RGB32);
    // Clip to both images, moving the target position along with the source.
    const QRect inSource = from.intersected(source.rect());
    const QRect placed = inSource.translated(to - from.topLeft()).intersected(target.rect());
    if (placed.isEmpty()) return;
    const QPoint sourceStart = placed.topLeft() - to + from.topLeft();
    const auto rowBytes = static_cast<std::size_t>(placed.width()) * sizeof(QRgb);
    const qsizetype sourceStride = source.bytesPerLine();
    const qsizetype targetStride = target.bytesPerLine();
    constexpr auto pixelBytes = static_cast<qsizetype>(sizeof(QRgb));
    // One detach check for the whole copy, not one per row.
    const uchar* sourceRow = source.constBits() + sourceStart.y() * sourceStride + sourceStart.x() * pixelBytes;
    uchar* targetRow = target.bits() + placed.y() * targetStride + placed.x() * pixelBytes;
    for (int row = 0; row < placed.height(); ++row) {
        std::memcpy(targetRow, sourceRow, rowBytes);
        sourceRow += sourceStride;
        targetRow += targetStride;
    }
}

void FillPixels(QImage& target, QRect area, QRgb colour)
{
    Q_ASSERT(target.format() == QImage::Format_RGB32 && target.rect().contains(area));
    if (area.isEmpty()) return;
    const qsizetype stride = target.bytesPerLine();
    uchar* first = target.scanLine(area.y()) + area.x() * sizeof(QRgb);
    QRgb* pixels = reinterpret_cast<QRgb*>(first);
    std::fill(pixels, pixels + area.width(), colour);
    // The other rows are copies of the first: a block copy runs several
    // pixels to a step, where the fill above sets one.
    const auto rowBytes = static_cast<std::size_t>(area.width()) * sizeof(QRgb);
    uchar* row = first;
    for (int y = 1; y < area.height(); ++y) {
        row += stride;
        std::memcpy(row, first, rowBytes);
    }
}

QImage SharedArea(QImage& image, QRect area)
{
    Q_ASSERT(image.format() == QImage::Format_RGB32 && image.rect().contains(area));
    uchar* first = image.scanLine(area.y()) + area.x() * sizeof(QRgb);
    QImage shared(first, area.width(), area.height(), image.bytesPerLine(), image.format());
    shared.setDotsPerMeterX(image.dotsPerMeterX());
    shared.setDotsPerMeterY(image.dotsPerMeterY());
    return shared;
}

void DrawLine(QPainter& painter, QPoint from, QPoint to, const QColor& colour)
{
    const QPoint delta = to - from;
    const int steps = std::max(std::abs(delta.x()), std::abs(delta.y()));
    if (steps == 0) return;
    // Qt draws both end points; ending one step earlier along the same line
    // leaves the end point out without moving any other pixel.
    const QPoint last = from + QPoint(RoundedQuotient(delta.x() * (steps - 1), steps),
                                      RoundedQuotient(delta.y() * (steps - 1), steps));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colour, 0));
    if (last == from)
        painter.drawPoint(from);
    else
        painter.drawLine(from, last);
}

void FillRectangle(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& colour)
{
    painter.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), colour);
}

void DrawRoundedOutline(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& colour)
{
    constexpr int CornerRadius = 10;  // a 20 x 20 corner ellipse
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1), CornerRadius, CornerRadius);
}

int TextWidth(const QPainter& painter, const QString& text)
{
    return BuiltInFont::For(painter.font()).Width(text);
}

int TextCellHeight(const QPainter& painter)
{
    return BuiltInFont::For(painter.font()).CellHeight();
}

void DrawText(QPainter& painter, int x, int y, const QString& text, const QColor& colour)
{
    BuiltInFont::For(painter.font()).Draw(painter, {x, y}, text, colour);
}

void DrawTextOnGround(QPainter& painter, int x, int y, const QString& text, const QColor& colour,
                      const QColor& ground)
{
    DrawTextInCell(painter, x, y, TextWidth(painter, text), text, colour, ground);
}

QRect DrawCentredTextOnGround(QPainter& painter, int centreX, int y, const QString& text, const QColor& colour,
                              const QColor& ground)
{
    const int width = TextWidth(painter, text);
    return DrawTextInCell(painter, centreX - width / 2, y, width, text, colour, ground);
}

void DrawShadowText(QPainter& painter, int x, int y, const QString& text, const QColor& colour, int dx,
                    int dy)
{
    DrawText(painter, x, y, text, Colours::Black);
    DrawText(painter, x - dx, y - dy, text, colour);
}
