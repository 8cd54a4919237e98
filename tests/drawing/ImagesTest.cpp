// The images cut from the sheet and the masked drawing of sprites.
#include <QPainter>

#include <gtest/gtest.h>

#include "drawing/Drawing.h"
#include "tests/widgets/PixelSupport.h"

namespace {

struct CutCase {
    const char* Name;
    const QImage Images::*Image;
    QRect Region;
};

// Where the images lie in the sheet.
const CutCase Cuts[] = {
    {"ExplosionStrip", &Images::ExplosionStrip, {192, 389, 120, 20}},
    {"CheckBoxOff", &Images::CheckBoxOff, {383, 331, 16, 16}},
    {"CheckBoxOn", &Images::CheckBoxOn, {406, 331, 16, 16}},
    {"GemMask", &Images::GemMask, {354, 326, 20, 20}},
    {"StyleFrame", &Images::StyleFrame, {354, 362, 26, 26}},
    {"StyleFrameMask", &Images::StyleFrameMask, {382, 362, 26, 26}},
    {"RoundBombMask", &Images::RoundBombMask, {354, 305, 20, 20}},
    {"DynamiteMask", &Images::DynamiteMask, {354, 284, 20, 20}},
    {"DialogTexture", &Images::DialogTexture, {191, 197, 128, 128}},
};

TEST(ImagesTest, EverySingleImageIsItsRegionOfTheSheet)
{
    // The regions lie inside the well, which WindowBackground blacks out:
    // they must come from the sheet itself.
    for (const CutCase& cut : Cuts) {
        const QImage& image = SheetImages().*cut.Image;
        ASSERT_EQ(image.size(), cut.Region.size()) << cut.Name;
        EXPECT_EQ(RegionDiff(Sheet(), cut.Region, image, {0, 0}), std::nullopt) << cut.Name;
    }
}

TEST(ImagesTest, TheWindowBackgroundHasTheWindowsSize)
{
    EXPECT_EQ(SheetImages().WindowBackground.size(), QSize(600, 440));
}

TEST(ImagesTest, WindowBackgroundIsTheSheetWithTheWellBlackedOut)
{
    const QImage& background = SheetImages().WindowBackground;
    for (int y = 0; y < 440; ++y)
        for (int x = 0; x < 600; ++x) {
            const bool covered = x >= 191 && x <= 427 && y >= 23 && y <= 410;
            const QColor expected = covered ? Colours::Black : At(Sheet(), x, y);
            ASSERT_EQ(At(background, x, y), expected) << x << ", " << y;
        }
}

TEST(ImagesTest, TheBuiltInSheetGivesTheSameImagesAsTheCommittedOne)
{
    // The game's own path takes the background as the program stores it, with
    // the well already black, and the sprites from the stored well.
    const Images builtIn = CreateImages();
    const Images& cut = SheetImages();
    EXPECT_EQ(builtIn.WindowBackground, cut.WindowBackground);
    for (const CutCase& c : Cuts) EXPECT_EQ(builtIn.*c.Image, cut.*c.Image) << c.Name;
    for (int style = 0; style < 4; ++style)
        for (int column = 0; column < 10; ++column)
            EXPECT_EQ(builtIn.Tiles.At(style, column), cut.Tiles.At(style, column)) << style << ", " << column;
}

TEST(ImagesTest, TileSetHoldsEveryStyleAndColumn)
{
    for (int style = 0; style < 4; ++style)
        for (int column = 0; column < 10; ++column) {
            const QImage& tile = SheetImages().Tiles.At(style, column);
            ASSERT_EQ(tile.size(), QSize(20, 20));
            EXPECT_EQ(RegionDiff(Sheet(), TileRegion(style, column), tile, {0, 0}), std::nullopt)
                << "style " << style << ", column " << column;
        }
}

TEST(ImagesTest, TheTilesOfTheSheetDifferWhereTheyShouldAndOnlyThere)
{
    // Style 3 is one grey tile for all seven pieces; the special tiles are the
    // same in every style; every other pair of tiles can be told apart.
    const TileSet& tiles = SheetImages().Tiles;
    for (int column = 1; column < 7; ++column) EXPECT_EQ(ImageDiff(tiles.At(3, column), tiles.At(3, 0)), std::nullopt);
    for (int style = 1; style < 4; ++style)
        for (int column = 7; column < 10; ++column)
            EXPECT_EQ(ImageDiff(tiles.At(style, column), tiles.At(0, column)), std::nullopt);
    for (int style = 0; style < 3; ++style)
        for (int column = 0; column < 7; ++column)
            EXPECT_NE(ImageDiff(tiles.At(style, column), tiles.At(3, 0)), std::nullopt) << style << ", " << column;
}

struct MaskedCase {
    const char* Name;
    const QImage& (*Sprite)();
    const QImage& (*Mask)();
};

// The sprites that the dialogs draw masked, each with its mask.
const MaskedCase MaskedSprites[] = {
    {"StyleFrame", []() -> const QImage& { return SheetImages().StyleFrame; },
     []() -> const QImage& { return SheetImages().StyleFrameMask; }},
    {"Gem", []() -> const QImage& { return SheetImages().Tiles.At(1, 0); },
     []() -> const QImage& { return SheetImages().GemMask; }},
    {"RoundBomb", []() -> const QImage& { return SheetImages().Tiles.At(0, 8); },
     []() -> const QImage& { return SheetImages().RoundBombMask; }},
    {"Dynamite", []() -> const QImage& { return SheetImages().Tiles.At(0, 7); },
     []() -> const QImage& { return SheetImages().DynamiteMask; }},
};

class DrawMaskedTest : public ::testing::TestWithParam<MaskedCase> {
protected:
    const QImage& Sprite() const { return GetParam().Sprite(); }
    const QImage& Mask() const { return GetParam().Mask(); }

    // The sprite drawn at (5, 7) of a grey target, over the background taken
    // from (3, 2) of an image filled with `ground`.
    QImage DrawOver(const QColor& ground) const
    {
        QImage background = MakeBackBuffer(40, 40);
        background.fill(ground);
        QImage target = MakeBackBuffer(40, 40);
        target.fill(Colours::GridGrey);
        DrawMasked(background, {3, 2}, Sprite(), Mask(), target, {5, 7});
        return target;
    }
};

TEST_P(DrawMaskedTest, OverBlackGivesTheSpriteItself)
{
    const QImage target = DrawOver(Colours::Black);
    EXPECT_EQ(RegionDiff(target, QRect({5, 7}, Sprite().size()), Sprite(), {0, 0}), std::nullopt);
    for (QPoint outside : {QPoint(4, 7), QPoint(5, 6), QPoint(5 + Sprite().width(), 7), QPoint(5, 7 + Sprite().height())})
        EXPECT_EQ(At(target, outside.x(), outside.y()), Colours::GridGrey) << outside.x() << ", " << outside.y();
}

TEST_P(DrawMaskedTest, OverWhiteGivesTheSpriteWhereTheMaskIsBlackAndWhiteElsewhere)
{
    const QImage target = DrawOver(Colours::White);
    int opaquePixels = 0;
    for (int y = 0; y < Sprite().height(); ++y)
        for (int x = 0; x < Sprite().width(); ++x) {
            const bool opaque = At(Mask(), x, y) == Colours::Black;
            opaquePixels += opaque ? 1 : 0;
            ASSERT_EQ(At(target, 5 + x, 7 + y), opaque ? At(Sprite(), x, y) : Colours::White) << x << ", " << y;
        }
    EXPECT_GT(opaquePixels, 0);
}

INSTANTIATE_TEST_SUITE_P(Sprites, DrawMaskedTest, ::testing::ValuesIn(MaskedSprites),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
