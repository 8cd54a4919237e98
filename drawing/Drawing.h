#pragma once
// The pixel rules every picture of the program follows, in one place. They are
// not Qt's defaults: a line leaves out its end point, a filled rectangle its
// right and bottom edges, rounded outlines have a 20 x 20 corner ellipse, shapes
// are never antialiased, a text position is the top-left corner of the text's
// cell, and font sizes are points at 96 dots per inch whatever the screen says.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;

namespace Colours {
inline const QColor Gold{254, 192, 7};
inline const QColor HoverRed{255, 0, 0};
inline const QColor GridGrey{53, 53, 53};
inline const QColor Black{0, 0, 0};
inline const QColor White{255, 255, 255};
}  // namespace Colours

// An offscreen image to compose a screen or a part of one in (24-bit colour,
// 96 dots per inch).
QImage MakeBackBuffer(int width, int height);

// "Arial" at a size in points taken at 96 dots per inch: the built-in
// Liberation Sans, which has Arial's metrics, stands for it on every machine.
// The QFont only carries the size and weight to the text routines below; the
// letters are the program's own (BuiltInFont.h). Text is set glyph by glyph
// with the face's advances, without kerning or shaping, as the classic text
// output of the home platform does.
QFont ArialFont(int points, bool bold);

// Plain copy of the rectangle `from` of `source` to `to` on the painter's device.
void CopyRect(QPainter& painter, QPoint to, const QImage& source, QRect from);
void CopyImage(QPainter& painter, QPoint to, const QImage& source);
// The same plain copy between two 32-bit RGB images, row by row without a
// painter: the playfield makes some two hundred of them per frame. Do not
// use it on an image that a painter is drawing on.
void CopyPixels(QImage& target, QPoint to, const QImage& source, QRect from);
// Sets every pixel of `area` (inside `target`, a 32-bit RGB image) to `colour`,
// without a painter.
void FillPixels(QImage& target, QRect area, QRgb colour);
// The rectangle `area` of `image` as an image of its own that shares the
// pixels: what is drawn into the one is drawn into the other. It is valid
// only as long as `image` keeps these pixels, so it is made for one use and
// not kept.
QImage SharedArea(QImage& image, QRect area);

// A 1-pixel line from `from` towards `to`, not antialiased; the end point
// itself stays undrawn.
void DrawLine(QPainter& painter, QPoint from, QPoint to, const QColor& colour);

// Fills x1..x2-1, y1..y2-1: the right and bottom edges are left out.
void FillRectangle(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& colour);

// Hollow outline with a 20 x 20 corner ellipse and a 2-pixel pen; it covers
// x1-1..x2-1 and y1-1..y2-1.
void DrawRoundedOutline(QPainter& painter, int x1, int y1, int x2, int y2, const QColor& colour);

// Width of a text in the painter's current font.
int TextWidth(const QPainter& painter, const QString& text);
// Height of the text cell in the painter's current font: ascent and descent
// each rounded up, so the descenders lie inside it.
int TextCellHeight(const QPainter& painter);

// Text with the top-left corner of its cell at (x, y), in the painter's font,
// on a transparent ground.
void DrawText(QPainter& painter, int x, int y, const QString& text, const QColor& colour);
// The same on an opaque ground: the text's cell is filled first.
void DrawTextOnGround(QPainter& painter, int x, int y, const QString& text, const QColor& colour,
                      const QColor& ground);
// Text on an opaque ground, centred on x = centreX: its cell starts at
// centreX - (width div 2). Returns the rectangle drawn in: the cell, and the
// ink where it reaches past the cell (a bold 4 does by a pixel).
QRect DrawCentredTextOnGround(QPainter& painter, int centreX, int y, const QString& text, const QColor& colour,
                              const QColor& ground);
// The text in black at (x, y), then in `colour` at (x - dx, y - dy).
void DrawShadowText(QPainter& painter, int x, int y, const QString& text, const QColor& colour, int dx,
                    int dy);
