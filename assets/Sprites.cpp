#include "assets/Sprites.h"

#include <QPainter>
#include <algorithm>
#include <utility>
#include <vector>

#include "assets/Explosion.h"
#include "assets/SpriteLayout.h"
#include "assets/Stone.h"
#include "assets/Tiles.h"

namespace Art {
namespace {

// The dialogs lay this tile side by side, so it repeats every 128 pixels. It
// is a little darker and calmer than the wall, because the dialogs set lines
// of small text on it.
constexpr StoneLook DialogStone{
    .period = 128, .seed = 0xD1A10, .patchesAndCracks = false, .brightness = 76, .relief = 0.7};
constexpr QRgb Separator = qRgb(255, 255, 255);
constexpr QRgb MaskSeparator = qRgb(255, 0, 255);

void Place(QImage& sheet, const SpriteRegion& region, const QImage& image) {
    QPainter p(&sheet);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(region.X, region.Y, image);
}

// 1-pixel light grey border, dark grey inside.
QImage CheckBoxOff() {
    constexpr int size = 16;
    QImage box(size, size, QImage::Format_RGB32);
    box.fill(qRgb(96, 96, 96));
    for (int i = 0; i < size; ++i) {
        for (const auto& [x, y] : {std::pair{i, 0}, {i, size - 1}, {0, i}, {size - 1, i}})
            box.setPixel(x, y, qRgb(159, 159, 159));
    }
    return box;
}

// The same box crossed by two red strokes, three pixels wide, from corner to
// corner of the inside.
QImage CheckBoxOn() {
    QImage box = CheckBoxOff();
    const int last = box.width() - 2;
    for (int y = 1; y <= last; ++y) {
        for (int x = std::max(1, y - 1); x <= std::min(last, y + 1); ++x) {
            box.setPixel(x, y, qRgb(255, 0, 0));
            box.setPixel(box.width() - 1 - x, y, qRgb(255, 0, 0));
        }
    }
    return box;
}

// The style frame is three rings round a 20 x 20 hole: dark red, red, dark
// red. `colour` gives the colour of a pixel from its ring (0 the outermost,
// 3 and more the hole).
template <typename RingColour>
QImage Rings(RingColour colour) {
    const SpriteRegion r = SpriteLayout::StyleFrame;
    QImage frame(r.W, r.H, QImage::Format_RGB32);
    for (int y = 0; y < r.H; ++y)
        for (int x = 0; x < r.W; ++x) frame.setPixel(x, y, colour(std::min({x, y, r.W - 1 - x, r.H - 1 - y})));
    return frame;
}

QImage StyleFrame() {
    return Rings([](int ring) {
        if (ring >= 3) return qRgb(0, 0, 0);
        return ring == 1 ? qRgb(204, 0, 0) : qRgb(102, 0, 0);
    });
}

QImage StyleFrameMask() {
    return Rings([](int ring) { return ring >= 3 ? qRgb(255, 255, 255) : qRgb(0, 0, 0); });
}

QImage ExplosionStrip() {
    QImage strip(SpriteLayout::ExplosionStrip.W, SpriteLayout::ExplosionStrip.H, QImage::Format_RGB32);
    QPainter p(&strip);
    for (int frame = 0; frame < SpriteLayout::ExplosionFrames; ++frame)
        p.drawImage(frame * SpriteLayout::TileSize, 0, ExplosionFrame(frame));
    return strip;
}

void PaintTiles(QImage& sheet) {
    for (int column = 0; column < 7; ++column) {
        Place(sheet, SpriteLayout::TileSource(0, column), FlatTile(column));
        Place(sheet, SpriteLayout::TileSource(1, column), GemTile(column));
        Place(sheet, SpriteLayout::TileSource(2, column), PyramidTile(column));
    }
    Place(sheet, SpriteLayout::GreyTile, GreyTile());
    Place(sheet, SpriteLayout::DynamiteTile, DynamiteTile());
    Place(sheet, SpriteLayout::BombTile, BombTile());
    Place(sheet, SpriteLayout::LetterTile, LetterTile());
}

std::vector<SpriteRegion> AllSpriteRegions() {
    std::vector<SpriteRegion> regions{SpriteLayout::ExplosionStrip, SpriteLayout::CheckBoxOff,
                                      SpriteLayout::CheckBoxOn,     SpriteLayout::GemMask,
                                      SpriteLayout::StyleFrame,     SpriteLayout::StyleFrameMask,
                                      SpriteLayout::RoundBombMask,  SpriteLayout::DynamiteMask,
                                      SpriteLayout::DialogTexture,  SpriteLayout::GreyTile,
                                      SpriteLayout::DynamiteTile,   SpriteLayout::BombTile,
                                      SpriteLayout::LetterTile};
    for (int style = 0; style < 3; ++style)
        for (int column = 0; column < 7; ++column) regions.push_back(SpriteLayout::TileSource(style, column));
    return regions;
}

bool Contains(const SpriteRegion& r, int x, int y) {
    return x >= r.X && x < r.Right() && y >= r.Y && y < r.Bottom();
}

// A one-pixel line round the region, left out where it would fall into
// another region or outside the part of the well that the window covers.
void Surround(QImage& sheet, const SpriteRegion& region, QRgb colour, const std::vector<SpriteRegion>& all) {
    const SpriteRegion ring{region.X - 1, region.Y - 1, region.W + 2, region.H + 2};
    for (int y = ring.Y; y < ring.Bottom(); ++y) {
        for (int x = ring.X; x < ring.Right(); ++x) {
            if (Contains(region, x, y) || !Contains(SpriteLayout::WellCover, x, y)) continue;
            const bool inOther = std::any_of(all.begin(), all.end(), [&](const SpriteRegion& r) { return Contains(r, x, y); });
            if (!inOther) sheet.setPixel(x, y, colour);
        }
    }
}

void PaintSeparators(QImage& sheet) {
    const std::vector<SpriteRegion> all = AllSpriteRegions();
    for (const SpriteRegion& region : all) Surround(sheet, region, Separator, all);
    for (const SpriteRegion& mask : {SpriteLayout::GemMask, SpriteLayout::RoundBombMask, SpriteLayout::DynamiteMask})
        Surround(sheet, mask, MaskSeparator, all);
}

}  // namespace

void PaintSprites(QImage& sheet) {
    Place(sheet, SpriteLayout::DialogTexture,
          PaintStone(SpriteLayout::DialogTexture.W, SpriteLayout::DialogTexture.H, DialogStone));
    PaintTiles(sheet);
    Place(sheet, SpriteLayout::GemMask, GemMask());
    Place(sheet, SpriteLayout::DynamiteMask, DynamiteMask());
    Place(sheet, SpriteLayout::RoundBombMask, BombMask());
    Place(sheet, SpriteLayout::StyleFrame, StyleFrame());
    Place(sheet, SpriteLayout::StyleFrameMask, StyleFrameMask());
    Place(sheet, SpriteLayout::CheckBoxOff, CheckBoxOff());
    Place(sheet, SpriteLayout::CheckBoxOn, CheckBoxOn());
    Place(sheet, SpriteLayout::ExplosionStrip, ExplosionStrip());
    PaintSeparators(sheet);
}

}  // namespace Art
