// Checks the built-in sprite sheet itself: that the resource is there, that
// every region lies where the game cuts it, and that the pixels the game
// relies on (pure masks, black grounds, orange captions) are exactly right.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/SpriteLayout.h"
#include "assets/SpriteSheet.h"

namespace {

// Reads the committed PNG pixel by pixel and holds it against three things: the constants of
// SpriteLayout, the picture LoadSpriteSheet() returns and a fresh run of the generator. The tests
// share only the image cached by Sheet(), which none of them changes, so they can run in any order
// or alone. They reach it through the two At() functions, one taking sheet coordinates and one
// taking coordinates relative to a region. NonBlackPixels() and Describe() turn a blackness check
// into a text comparison, and BrightnessOf() condenses a surface into mean and deviation.
constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Magenta = qRgb(255, 0, 255);
constexpr QRgb CaptionOrange = qRgb(255, 174, 0);

// The committed picture; the program embeds exactly its pixels.
const QImage& Sheet() {
    // Loaded on the first call and kept for the whole run, since the tests read it many thousands
    // of times. A PNG that cannot be read gives a null image, which the first test reports.
    static const QImage sheet(QStringLiteral(SPRITE_SHEET_PNG));
    return sheet;
}

QRgb At(int x, int y) { return Sheet().pixel(x, y); }
// x and y count from the region's top left corner and are not checked against its size, so a
// larger offset silently reads a neighbour.
QRgb At(const SpriteRegion& r, int x, int y) { return At(r.X + x, r.Y + y); }

bool Contains(const SpriteRegion& r, int x, int y) {
    // Right() and Bottom() are the first column and row outside the region: a region at x = 354
    // with width 20 holds columns 354 to 373, not 374.
    return x >= r.X && x < r.Right() && y >= r.Y && y < r.Bottom();
}

// The plain mean of the three channels, rounded down, not weighted for the eye: (102, 0, 0) gives
// 34.
int Brightness(QRgb c) { return (qRed(c) + qGreen(c) + qBlue(c)) / 3; }

// Positions of all pixels of a rectangle (inclusive bounds) that are not pure black.
std::vector<QPoint> NonBlackPixels(int x1, int y1, int x2, int y2) {
    // Filled row by row, so the first entry is the leftmost pixel of the topmost row with a fault.
    // Bounds in the wrong order give an empty list, which reads as all black.
    std::vector<QPoint> found;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (At(x, y) != Black) found.emplace_back(x, y);
    return found;
}

// Comparing this text with "none" makes a failure tell how many pixels are wrong and where to look
// first, instead of dumping the whole list.
std::string Describe(const std::vector<QPoint>& points) {
    if (points.empty()) return "none";
    return std::to_string(points.size()) + " pixels, first at (" + std::to_string(points[0].x()) + ", " +
           std::to_string(points[0].y()) + ")";
}

TEST(SpriteSheet, CommittedSheetIsAnOpaque601By440Picture) {
    ASSERT_FALSE(Sheet().isNull());
    EXPECT_EQ(Sheet().width(), SpriteLayout::SheetWidth);
    EXPECT_EQ(Sheet().height(), SpriteLayout::SheetHeight);
    EXPECT_FALSE(Sheet().hasAlphaChannel());
    // PNG header: bit depth 8 and colour type 2 (RGB) make a 24-bit picture.
    QFile file(QStringLiteral(SPRITE_SHEET_PNG));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // After the 8-byte signature come a 4-byte length and the type IHDR at offset 12, then width
    // and height of 4 bytes each, so depth sits at 24 and colour type at 25. The file itself is
    // read because an opaque palette picture would pass the checks on the decoded image too.
    const QByteArray header = file.read(26);
    EXPECT_EQ(header.mid(12, 4), QByteArray("IHDR"));
    EXPECT_EQ(int(header[24]), 8);
    EXPECT_EQ(int(header[25]), 2);
}

// The places the game cuts from, as the layout of the sheet gives them.
struct ExpectedRegion {
    const char* name;
    SpriteRegion region;
    // Written out as plain numbers, independent of the constants, so that moving a region in the
    // layout fails here until the table is changed as well.
    int x, y, w, h;
};

// Tile columns are 20 apart and touch; rows are 21 apart, which leaves one line between them.
// Style 2, column 6 thus lies at 192 + 6 * 20 = 312 and 326 + 2 * 21 = 368. Style 3 breaks the
// pattern: its column 4 is the grey tile.
const ExpectedRegion ExpectedRegions[] = {
    {"ExplosionStrip", SpriteLayout::ExplosionStrip, 192, 389, 120, 20},
    {"CheckBoxOff", SpriteLayout::CheckBoxOff, 383, 331, 16, 16},
    {"CheckBoxOn", SpriteLayout::CheckBoxOn, 406, 331, 16, 16},
    {"GemMask", SpriteLayout::GemMask, 354, 326, 20, 20},
    {"StyleFrame", SpriteLayout::StyleFrame, 354, 362, 26, 26},
    {"StyleFrameMask", SpriteLayout::StyleFrameMask, 382, 362, 26, 26},
    {"RoundBombMask", SpriteLayout::RoundBombMask, 354, 305, 20, 20},
    {"DynamiteMask", SpriteLayout::DynamiteMask, 354, 284, 20, 20},
    {"DialogTexture", SpriteLayout::DialogTexture, 191, 197, 128, 128},
    {"grey tile", SpriteLayout::GreyTile, 314, 390, 20, 20},
    {"dynamite tile", SpriteLayout::TileSource(0, 7), 332, 326, 20, 20},
    {"bomb tile", SpriteLayout::TileSource(2, 8), 332, 347, 20, 20},
    {"letter tile", SpriteLayout::TileSource(3, 9), 332, 368, 20, 20},
    {"style 0 column 0", SpriteLayout::TileSource(0, 0), 192, 326, 20, 20},
    {"style 1 column 3", SpriteLayout::TileSource(1, 3), 252, 347, 20, 20},
    {"style 2 column 6", SpriteLayout::TileSource(2, 6), 312, 368, 20, 20},
    {"style 3 column 4", SpriteLayout::TileSource(3, 4), 314, 390, 20, 20},
    {"WellCover", SpriteLayout::WellCover, 191, 23, 237, 388},
};

TEST(SpriteSheet, RegionsLieWhereTheGameCutsThem) {
    for (const ExpectedRegion& e : ExpectedRegions) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.region.X, e.x);
        EXPECT_EQ(e.region.Y, e.y);
        EXPECT_EQ(e.region.W, e.w);
        EXPECT_EQ(e.region.H, e.h);
    }
    EXPECT_EQ(SpriteLayout::PanelCaptionCentreX, 520);
    // Compared as vectors so that the number of tops is checked along with their values.
    EXPECT_EQ(std::vector<int>(std::begin(SpriteLayout::PanelValueTops), std::end(SpriteLayout::PanelValueTops)),
              (std::vector<int>{178, 242, 308, 375}));
}

// Every region the game cuts, apart from the window background.
std::vector<SpriteRegion> SpriteRegions() {
    std::vector<SpriteRegion> regions{SpriteLayout::ExplosionStrip, SpriteLayout::CheckBoxOff,
                                      SpriteLayout::CheckBoxOn,     SpriteLayout::GemMask,
                                      SpriteLayout::StyleFrame,     SpriteLayout::StyleFrameMask,
                                      SpriteLayout::RoundBombMask,  SpriteLayout::DynamiteMask,
                                      SpriteLayout::DialogTexture};
    // Different style and column pairs can name the same place, as style 3 shows, so the list may
    // hold a region more than once. Users of it must tolerate repeats.
    for (int style = 0; style < SpriteLayout::TileStyles; ++style)
        for (int column = 0; column < SpriteLayout::TileColumns; ++column)
            regions.push_back(SpriteLayout::TileSource(style, column));
    return regions;
}

bool SameRegion(const SpriteRegion& a, const SpriteRegion& b) {
    return a.X == b.X && a.Y == b.Y && a.W == b.W && a.H == b.H;
}

bool Overlap(const SpriteRegion& a, const SpriteRegion& b) {
    // Strict comparisons let regions touch. The tiles at x = 312 and x = 332 in row 368 are both
    // 20 wide: 332 < 332 is false, so they do not overlap.
    return a.X < b.Right() && b.X < a.Right() && a.Y < b.Bottom() && b.Y < a.Bottom();
}

TEST(SpriteSheet, SpriteRegionsLieHiddenInTheWellWithoutOverlapping) {
    const std::vector<SpriteRegion> regions = SpriteRegions();
    const SpriteRegion cover = SpriteLayout::WellCover;
    for (const SpriteRegion& r : regions) {
        SCOPED_TRACE(testing::Message() << "region at (" << r.X << ", " << r.Y << ")");
        // Two opposite corners are enough, as both shapes are upright rectangles.
        EXPECT_TRUE(Contains(cover, r.X, r.Y) && Contains(cover, r.Right() - 1, r.Bottom() - 1));
        for (const SpriteRegion& other : regions) {
            // Skips the region itself and its repeats in the list, which would otherwise count as
            // overlaps.
            if (SameRegion(r, other)) continue;
            EXPECT_FALSE(Overlap(r, other)) << "overlaps (" << other.X << ", " << other.Y << ")";
        }
    }
}

bool IsMask(const SpriteRegion& r) {
    // StyleFrameMask is not among them, so the line round it is expected to be white.
    return SameRegion(r, SpriteLayout::GemMask) || SameRegion(r, SpriteLayout::RoundBombMask) ||
           SameRegion(r, SpriteLayout::DynamiteMask);
}

// The line round a region, where it is not part of another region, is a
// separator: magenta round the three 20 x 20 masks, white elsewhere. Where a
// separator would be visible in the window (outside the cover) there is none.
TEST(SpriteSheet, SeparatorLinesSurroundTheRegionsOutsideEveryRegion) {
    const std::vector<SpriteRegion> regions = SpriteRegions();
    const auto insideAny = [&](int x, int y) {
        return std::any_of(regions.begin(), regions.end(), [&](const SpriteRegion& r) { return Contains(r, x, y); });
    };
    const auto nextToMask = [&](int x, int y) {
        return std::any_of(regions.begin(), regions.end(), [&](const SpriteRegion& r) {
            // The mask grown by one pixel on each side. GemMask at (354, 326) becomes columns 353
            // to 374: in row 330, pixel 353 must be magenta, while 352, beside the dynamite tile,
            // must be white. A pixel that borders both kinds of region counts as the mask's.
            return IsMask(r) && Contains({r.X - 1, r.Y - 1, r.W + 2, r.H + 2}, x, y);
        });
    };
    int checked = 0;
    for (const SpriteRegion& r : regions) {
        // Starting at Y - 1 and including Bottom() takes in the one-pixel ring with its corners;
        // the region's own pixels are passed over below.
        for (int y = r.Y - 1; y <= r.Bottom(); ++y) {
            for (int x = r.X - 1; x <= r.Right(); ++x) {
                if (Contains(r, x, y) || insideAny(x, y) || !Contains(SpriteLayout::WellCover, x, y)) continue;
                ++checked;
                const QRgb expected = nextToMask(x, y) ? Magenta : White;
                ASSERT_EQ(At(x, y), expected) << "separator pixel (" << x << ", " << y << ")";
            }
        }
    }
    // Guards against skip conditions that let nearly everything through unchecked. Pixels shared
    // by neighbouring regions count once for each.
    EXPECT_GT(checked, 1000);
}

struct MaskedSprite {
    const char* name;
    SpriteRegion sprite;
    // Must be as large as the sprite, because the tests walk the mask's size and read both at the
    // same offset.
    SpriteRegion mask;
};

std::vector<MaskedSprite> MaskedSprites() {
    std::vector<MaskedSprite> sprites{
        {"dynamite", SpriteLayout::TileSource(0, 7), SpriteLayout::DynamiteMask},
        {"bomb", SpriteLayout::TileSource(0, 8), SpriteLayout::RoundBombMask},
        {"style frame", SpriteLayout::StyleFrame, SpriteLayout::StyleFrameMask},
    };
    // The seven gems of style 1 share one mask, so each of them has to fit the same outline.
    for (int column = 0; column < 7; ++column)
        sprites.push_back({"gem", SpriteLayout::TileSource(1, column), SpriteLayout::GemMask});
    return sprites;
}

TEST(SpriteSheet, MasksArePureBlackAndWhiteWithASilhouette) {
    for (const MaskedSprite& s : MaskedSprites()) {
        SCOPED_TRACE(s.name);
        int black = 0;
        int white = 0;
        for (int y = 0; y < s.mask.H; ++y) {
            for (int x = 0; x < s.mask.W; ++x) {
                const QRgb c = At(s.mask, x, y);
                ASSERT_TRUE(c == Black || c == White) << "mask pixel (" << x << ", " << y << ")";
                (c == Black ? black : white) += 1;
            }
        }
        // Rules out a mask of one colour. For 20 x 20 pixels, more than 80 must be black and more
        // than 40 white; for the 26 x 26 frame, more than 135 and 67.
        EXPECT_GT(black, s.mask.W * s.mask.H / 5);
        EXPECT_GT(white, s.mask.W * s.mask.H / 10);
    }
}

// Laid over a background with AND of the mask and XOR of the sprite, the
// sprite must leave the background alone wherever the mask is white.
TEST(SpriteSheet, SpritesAreBlackWhereTheirMaskIsWhite) {
    for (const MaskedSprite& s : MaskedSprites()) {
        SCOPED_TRACE(testing::Message() << s.name << " at (" << s.sprite.X << ", " << s.sprite.Y << ")");
        int shown = 0;
        for (int y = 0; y < s.mask.H; ++y) {
            for (int x = 0; x < s.mask.W; ++x) {
                if (At(s.mask, x, y) == White)
                    ASSERT_EQ(At(s.sprite, x, y), Black) << "sprite pixel (" << x << ", " << y << ")";
                else if (At(s.sprite, x, y) != Black)
                    ++shown;
            }
        }
        // An entirely black sprite would pass the check above, so a minimum of coloured pixels is
        // asked for as well: more than 66 of 400.
        EXPECT_GT(shown, s.mask.W * s.mask.H / 6) << "the sprite hardly shows inside its mask";
    }
}

TEST(SpriteSheet, PreviewBoxIsPureBlackWhereNextPiecesAreDrawn) {
    // The union of every next piece's cells at its preview origin.
    EXPECT_EQ(Describe(NonBlackPixels(491, 25, 553, 107)), "none");
}

// The side strips cover only rows 33 to 399 and the top and bottom strips only columns 199 to 419,
// which leaves out the corners. The last check ends two rows above DialogTexture, at 195, because
// row 196 is its white separator.
TEST(SpriteSheet, WellIsPureBlackInside) {
    const SpriteRegion cover = SpriteLayout::WellCover;
    // The rim between the cover and the well's rounded edge shows in the window.
    EXPECT_EQ(Describe(NonBlackPixels(187, 33, cover.X - 1, 399)), "none");
    EXPECT_EQ(Describe(NonBlackPixels(cover.Right(), 33, 431, 399)), "none");
    EXPECT_EQ(Describe(NonBlackPixels(199, 21, 419, cover.Y - 1)), "none");
    EXPECT_EQ(Describe(NonBlackPixels(199, cover.Bottom(), 419, 411)), "none");
    // Above the sprites the well is empty.
    EXPECT_EQ(Describe(NonBlackPixels(cover.X, cover.Y, cover.Right() - 1, SpriteLayout::DialogTexture.Y - 2)), "none");
}

struct Panel {
    const char* caption;
    SpriteRegion area;
    int valueTop;
};

const Panel Panels[] = {{"LEVEL", SpriteLayout::LevelPanel, SpriteLayout::PanelValueTops[0]},
                        {"PUNKTE", SpriteLayout::ScorePanel, SpriteLayout::PanelValueTops[1]},
                        {"ZEILEN", SpriteLayout::LinesPanel, SpriteLayout::PanelValueTops[2]},
                        {"ZEIT", SpriteLayout::TimePanel, SpriteLayout::PanelValueTops[3]}};

TEST(SpriteSheet, LowerHalvesOfThePanelsArePureBlack) {
    for (const Panel& panel : Panels) {
        SCOPED_TRACE(panel.caption);
        const SpriteRegion& a = panel.area;
        // Clear of the rounded corners at the bottom.
        EXPECT_EQ(Describe(NonBlackPixels(a.X + 1, (a.Y + a.Bottom()) / 2, a.Right() - 2, a.Bottom() - 10)), "none");
        // The values are centred on x = 520 and may run about 60 pixels wide;
        // their text cells are up to 12 rows high.
        EXPECT_EQ(Describe(NonBlackPixels(462, panel.valueTop - 1, 581, panel.valueTop + 12)), "none");
    }
}

TEST(SpriteSheet, CaptionsAreOrangeAndCentredOverTheValues) {
    for (const Panel& panel : Panels) {
        SCOPED_TRACE(panel.caption);
        int left = SpriteLayout::SheetWidth;
        int right = -1;
        int count = 0;
        for (int y = panel.area.Y; y < panel.valueTop - 4; ++y) {
            for (int x = panel.area.X; x < panel.area.Right(); ++x) {
                // Only the exact colour counts, so blended edge pixels of the letters do not widen
                // the measured caption. If none is found, right stays below left and the checks
                // below fail.
                if (At(x, y) != CaptionOrange) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                ++count;
            }
        }
        EXPECT_GT(count, 40);
        // Dividing by 2.0 keeps the half pixel: columns 500 to 541 have their centre at 520.5,
        // which is within the tolerance.
        EXPECT_NEAR((left + right) / 2.0, SpriteLayout::PanelCaptionCentreX, 1.5);
        // Capitals of a caption, not a stray dot: wider than two letters.
        EXPECT_GT(right - left, 14);
    }
}

struct Statistics {
    double mean;
    double deviation;
};

Statistics BrightnessOf(const SpriteRegion& r) {
    double sum = 0;
    double squares = 0;
    for (int y = r.Y; y < r.Bottom(); ++y) {
        for (int x = r.X; x < r.Right(); ++x) {
            const double b = Brightness(At(x, y));
            sum += b;
            squares += b * b;
        }
    }
    const double n = double(r.W) * r.H;
    // Variance as mean of squares minus square of the mean, so one pass suffices. Values 70 and 90
    // give 6500 - 6400 = 100, a deviation of 10. The region must not be empty, or this divides by
    // zero.
    return {sum / n, std::sqrt(squares / n - (sum / n) * (sum / n))};
}

TEST(SpriteSheet, MenuAreaIsRoughMidGreyStone) {
    const Statistics stone = BrightnessOf(SpriteLayout::MenuArea);
    EXPECT_GE(stone.mean, 64);
    EXPECT_LE(stone.mean, 100);
    EXPECT_GT(stone.deviation, 6) << "a flat colour, not a rough surface";
    EXPECT_LT(stone.deviation, 30) << "too busy for the menu labels to be read over it";
}

TEST(SpriteSheet, DialogTextureIsStoneThatTilesWithoutSeams) {
    const SpriteRegion t = SpriteLayout::DialogTexture;
    const Statistics stone = BrightnessOf(t);
    EXPECT_GE(stone.mean, 64);
    EXPECT_LE(stone.mean, 100);
    // Laid side by side, column 127 meets column 0 and row 127 meets row 0:
    // those neighbours must differ no more than neighbours inside the tile do.
    const auto step = [&](int x1, int y1, int x2, int y2) {
        return std::abs(Brightness(At(t, x1, y1)) - Brightness(At(t, x2, y2)));
    };
    double inside = 0;
    double acrossX = 0;
    double acrossY = 0;
    for (int i = 0; i < t.W; ++i) {
        // Adds the horizontal steps of row i and the vertical steps of column i in one go. Using
        // t.W for both directions relies on the texture being square.
        for (int k = 0; k + 1 < t.W; ++k) inside += step(k, i, k + 1, i) + step(i, k, i, k + 1);
        acrossX += step(t.W - 1, i, 0, i);
        acrossY += step(i, t.H - 1, i, 0);
    }
    // There are 2 * 128 * 127 = 32512 neighbouring pairs inside the tile. With a mean step of 10
    // among them, a seam may average just under 13.
    inside /= 2.0 * t.W * (t.W - 1);
    EXPECT_LT(acrossX / t.H, inside * 1.3);
    EXPECT_LT(acrossY / t.W, inside * 1.3);
}

TEST(SpriteSheet, CheckBoxesHaveGreyBorderDarkInsideAndARedCross) {
    const QRgb border = qRgb(159, 159, 159);
    const QRgb inside = qRgb(96, 96, 96);
    const QRgb red = qRgb(255, 0, 0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            SCOPED_TRACE(testing::Message() << "(" << x << ", " << y << ")");
            // Tested first, so the corners stay grey although they lie on the diagonals. Off the
            // two diagonals but within two pixels of one, either colour is accepted: (5, 6) may be
            // red or dark, (4, 8) must be dark.
            const bool edge = x == 0 || y == 0 || x == 15 || y == 15;
            EXPECT_EQ(At(SpriteLayout::CheckBoxOff, x, y), edge ? border : inside);
            const QRgb on = At(SpriteLayout::CheckBoxOn, x, y);
            if (edge)
                EXPECT_EQ(on, border);
            else if (x == y || x == 15 - y)
                EXPECT_EQ(on, red) << "the cross runs from corner to corner";
            else if (std::abs(x - y) > 2 && std::abs(x + y - 15) > 2)
                EXPECT_EQ(on, inside) << "the cross is at most 3 pixels thick";
            else
                EXPECT_TRUE(on == red || on == inside);
        }
    }
}

TEST(SpriteSheet, StyleFrameIsThreeRedRingsRoundABlackHole) {
    const SpriteRegion frame = SpriteLayout::StyleFrame;
    const QRgb rings[3] = {qRgb(102, 0, 0), qRgb(204, 0, 0), qRgb(102, 0, 0)};
    for (int y = 0; y < frame.H; ++y) {
        for (int x = 0; x < frame.W; ++x) {
            // Distance to the nearest edge, so 0 is the outermost ring: (10, 24) gives min(10, 24,
            // 15, 1) = 1, the bright one. From 3 on begins the hole of 26 - 2 * 3 = 20 pixels,
            // where the white mask keeps what lies beneath.
            const int ring = std::min({x, y, frame.W - 1 - x, frame.H - 1 - y});
            ASSERT_EQ(At(frame, x, y), ring < 3 ? rings[ring] : Black) << "(" << x << ", " << y << ")";
            ASSERT_EQ(At(SpriteLayout::StyleFrameMask, x, y), ring < 3 ? Black : White) << "(" << x << ", " << y << ")";
        }
    }
}

TEST(SpriteSheet, ExplosionBurnsOutToPlainBlack) {
    const SpriteRegion strip = SpriteLayout::ExplosionStrip;
    for (int frame = 0; frame < SpriteLayout::ExplosionFrames; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        const int x = strip.X + frame * SpriteLayout::TileSize;
        // The bounds are inclusive, hence x + 19 for a frame 20 wide. Frame 2 covers columns 232
        // to 251.
        const std::size_t lit = NonBlackPixels(x, strip.Y, x + 19, strip.Bottom() - 1).size();
        if (frame == SpriteLayout::ExplosionFrames - 1)
            EXPECT_EQ(lit, 0u);
        else
            EXPECT_GT(lit, 20u);
    }
}

TEST(SpriteSheet, StyleThreeIsOneGreyTileAndSpecialTilesDifferFromIt) {
    const auto mean = [](const SpriteRegion& r) { return BrightnessOf(r).mean; };
    const SpriteRegion grey = SpriteLayout::GreyTile;
    int greyish = 0;
    for (int y = 0; y < grey.H; ++y)
        for (int x = 0; x < grey.W; ++x) {
            const QRgb c = At(grey, x, y);
            // The comparison is made before the addition, so this adds 1 or 0. (150, 155, 160)
            // spreads by 10 and counts; (150, 150, 165) spreads by 15 and does not.
            greyish += std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) < 12;
        }
    EXPECT_EQ(greyish, grey.W * grey.H);
    EXPECT_GT(mean(grey), 140) << "light grey";
    for (const SpriteRegion special : {SpriteLayout::DynamiteTile, SpriteLayout::BombTile, SpriteLayout::LetterTile})
        EXPECT_LT(mean(special), 100) << "the special tiles stand on black";
}

TEST(SpriteSheet, ProgramCarriesExactlyTheCommittedPixels) {
    const QImage embedded = LoadSpriteSheet();
    ASSERT_FALSE(embedded.isNull()) << "the sheet is not in the program";
    EXPECT_EQ(embedded.format(), QImage::Format_RGB32);
    // Converted first because QImage treats pictures of different formats as unequal even when
    // they look the same.
    EXPECT_EQ(embedded, Sheet().convertToFormat(QImage::Format_RGB32));
}

TEST(SpriteSheet, GeneratorDrawsTheCommittedSheetAgain) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath("sheet.png");
    // Waits for the generator to finish. A program that cannot start or crashes gives a negative
    // result, so 0 means it ran to a successful end.
    ASSERT_EQ(QProcess::execute(QStringLiteral(SPRITE_GENERATOR), {out}), 0);
    QFile fresh(out);
    ASSERT_TRUE(fresh.open(QIODevice::ReadOnly));
    QFile committed(QStringLiteral(SPRITE_SHEET_PNG));
    ASSERT_TRUE(committed.open(QIODevice::ReadOnly));
    const QByteArray freshBytes = fresh.readAll();
    const QByteArray committedBytes = committed.readAll();
    // Pixels come before bytes, and a difference stops the test here; the message about bytes can
    // then appear only when the pictures agree and just the encoding differs.
    ASSERT_EQ(QImage(out), Sheet()) << "the committed sheet is out of date: regenerate it";
    EXPECT_TRUE(freshBytes == committedBytes) << "same pixels, but the PNG bytes differ";
}

}  // namespace
