#pragma once
// Small helpers shared by the sprite painters. Sprites are painted with
// antialiasing onto a transparent canvas; the game needs them as opaque
// pictures on black with a pure black-and-white mask, which these helpers
// derive from the canvas.

#include <QColor>
#include <QImage>

namespace Art {

constexpr int Tile = 20;

QImage TransparentCanvas(int width, int height);

// The canvas laid over black, as an opaque picture.
QImage OnBlack(const QImage& canvas);

// Black where the canvas is at least half covered, white elsewhere.
QImage MaskOf(const QImage& canvas);

// The picture where the mask is black and pure black where it is white, the
// form a sprite needs to be laid over a background with a mask.
QImage KeepInsideMask(const QImage& picture, const QImage& mask);

// Mixes a colour towards white (amount > 0) or black (amount < 0).
QColor Shade(const QColor& colour, double amount);

}  // namespace Art
