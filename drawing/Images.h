#pragma once
// Every picture of the program, cut once from the built-in sprite sheet when
// the main window is created and released when it closes.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>

#include "assets/SpriteLayout.h"
#include "assets/SpriteSheet.h"

// The block tiles: 4 styles x 10 tile numbers in one flat table, so that a
// cell is found by a single index computation, style * 10 + column.
class TileSet {
public:
    const QImage& At(int style, int column) const { return Tiles[Index(style, column)]; }
    QImage& At(int style, int column) { return Tiles[Index(style, column)]; }

private:
    static constexpr std::size_t Index(int style, int column)
    {
        return static_cast<std::size_t>(style * SpriteLayout::TileColumns + column);
    }
    std::array<QImage, SpriteLayout::TileStyles * SpriteLayout::TileColumns> Tiles;
};

// A text as it was last drawn into the playfield: the rectangle it drew in
// and the pixels it left there.
struct DrawnText {
    QString Text;
    QRect Area;
    QImage Pixels;
};

struct Images {
    // The four status values as last drawn, one per panel from the top.
    std::array<DrawnText, 4> StatusValues;
    QImage WindowBackground;  // the sheet's left 600 x 440 with the well blacked out
    QImage ExplosionStrip;
    QImage CheckBoxOff;
    QImage CheckBoxOn;
    QImage GemMask;
    QImage StyleFrame;
    QImage StyleFrameMask;
    QImage RoundBombMask;
    QImage DynamiteMask;
    QImage DialogTexture;
    TileSet Tiles;
};

// Cuts all images from a sheet laid out as SpriteLayout says.
Images CreateImages(const QImage& sheet);
// The same from the built-in sheet: the background is the one the program
// carries, used in place, and the sprites are cut from the well's pixels.
Images CreateImages();
void FreeImages(Images& images);

// Draws a w x h sprite over a background: copies the background rectangle at
// `from` into a scratch image, combines it with the mask by bitwise AND and
// then with the sprite by exclusive OR, and copies the result to `to` in
// `target`. Where the mask is white the background stays, where it is black
// the sprite replaces it (the sprite is black wherever its mask is white).
void DrawMasked(const QImage& background, QPoint from, const QImage& sprite, const QImage& mask,
                QImage& target, QPoint to);
