#include "mainwindow/Drawing.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr int DotsPerInch = 96;
constexpr int PointsPerInch = 72;
constexpr int DotsPerMetreAt96Dpi = 3780;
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
    QFont font(QStringLiteral("Arial"));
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

void DrawLine(QPainter& painter, QPoint from, QPoint to, const QColor& colour)
{
    const QPoint delta = to - from;
    const int steps = std::max(std::abs(delta.x()), std::abs(delta.y()));
    if (steps == 0) return;  // a line to its own start point has no pixel
    // Qt draws both end points, and a flat cap would drop the right-most pixel,
    // which is the start point of a line drawn leftwards; so the line is
    // shortened by one step towards its start instead.
    const QPoint last = from + QPoint(static_cast<int>(std::lround(delta.x() * (steps - 1) / double(steps))),
                                      static_cast<int>(std::lround(delta.y() * (steps - 1) / double(steps))));
    painter.setPen(QPen(colour, 0));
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
    return painter.fontMetrics().horizontalAdvance(text);
}

int TextCellHeight(const QPainter& painter)
{
    // Qt rounds ascent and descent to nearest, which can cut the cell short of
    // the descenders; rounding both up gives the cell a text really needs.
    const QFontMetricsF metrics(painter.font(), painter.device());
    return static_cast<int>(std::ceil(metrics.ascent()) + std::ceil(metrics.descent()));
}

void DrawText(QPainter& painter, int x, int y, const QString& text, const QColor& colour)
{
    painter.setPen(colour);
    painter.drawText(x, y + painter.fontMetrics().ascent(), text);
}

void DrawTextOnGround(QPainter& painter, int x, int y, const QString& text, const QColor& colour,
                      const QColor& ground)
{
    painter.fillRect(QRect(x, y, TextWidth(painter, text), TextCellHeight(painter)), ground);
    DrawText(painter, x, y, text, colour);
}

void DrawShadowText(QPainter& painter, int x, int y, const QString& text, const QColor& colour, int dx,
                    int dy)
{
    DrawText(painter, x, y, text, Colours::Black);
    DrawText(painter, x - dx, y - dy, text, colour);
}
