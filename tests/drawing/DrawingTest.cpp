// The pixel rules of the drawing helpers, and the Qt behaviour they rest on.
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstdlib>

#include "drawing/Drawing.h"
#include "tests/widgets/PixelSupport.h"

namespace {

// Paints with each drawing helper on a small in-memory image and reads single pixels back to find
// which ones changed. Most tests start from a white image and draw in another colour, so a pixel
// that is no longer white counts as drawn. A painter holds its image while it is active, so the
// tests that check pixels end it first, by a scope, by end() or inside DrawLineOn. The font tests
// compare sizes and text widths instead, and the last test checks Qt's own composition modes,
// without any helper.
QImage White(int w, int h)
{
    QImage image = MakeBackBuffer(w, h);
    image.fill(Colours::White);
    return image;
}

bool IsWhite(const QImage& image, int x, int y)
{
    return At(image, x, y) == Colours::White;
}

// The painter lives only for this call, so painting has ended when the caller reads the image.
void DrawLineOn(QImage& image, QPoint from, QPoint to, const QColor& colour)
{
    QPainter painter(&image);
    DrawLine(painter, from, to, colour);
}

struct LineCase {
    QPoint From;
    QPoint To;
};

class LineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineTest, DrawsFromTheStartUpToButWithoutTheEndPoint)
{
    const LineCase line = GetParam();
    QImage image = White(40, 40);
    DrawLineOn(image, line.From, line.To, Colours::GridGrey);
    const QPoint delta = line.To - line.From;
    // The longer axis gives the number of pixels: (30, 5) to (2, 5) has delta (-28, 0), so 28
    // steps of (-1, 0). Equal points would make this 0 and the division below fail, which is why
    // that case has a test of its own.
    const int steps = std::max(std::abs(delta.x()), std::abs(delta.y()));
    const QPoint step(delta.x() / steps, delta.y() / steps);  // the cases run straight or at 45 degrees
    int drawn = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) drawn += IsWhite(image, x, y) ? 0 : 1;
    // The total over the whole image together with the colour at each expected position rules out
    // stray pixels: the positions are all different, so no drawn pixel is left over for another
    // place.
    EXPECT_EQ(drawn, steps);
    for (int i = 0; i < steps; ++i) {
        const QPoint p = line.From + step * i;
        EXPECT_EQ(At(image, p.x(), p.y()), Colours::GridGrey) << "step " << i;
    }
    EXPECT_TRUE(IsWhite(image, line.To.x(), line.To.y()));
}

// Horizontal, vertical and diagonal lines run both ways, because the pixel left out depends on the
// direction: x = 30 going right, x = 2 going left. The last case is the shortest line, which draws
// (5, 9) alone.
INSTANTIATE_TEST_SUITE_P(Directions, LineTest,
                         ::testing::Values(LineCase{{2, 5}, {30, 5}}, LineCase{{30, 5}, {2, 5}},
                                           LineCase{{7, 1}, {7, 38}}, LineCase{{7, 38}, {7, 1}},
                                           LineCase{{3, 3}, {20, 20}}, LineCase{{20, 20}, {3, 3}},
                                           LineCase{{5, 9}, {6, 9}}));

TEST(DrawingTest, LineToItsOwnStartDrawsNothing)
{
    QImage image = White(10, 10);
    DrawLineOn(image, {4, 4}, {4, 4}, Colours::Black);
    EXPECT_TRUE(IsWhite(image, 4, 4));
}

TEST(DrawingTest, ASteepLineStepsOnePixelPerRow)
{
    QImage image = White(20, 20);
    DrawLineOn(image, {2, 1}, {6, 13}, Colours::Black);
    for (int y = 0; y < 20; ++y) {
        int inRow = 0;
        for (int x = 0; x < 20; ++x) inRow += IsWhite(image, x, y) ? 0 : 1;
        // The line goes down 12 rows and only 4 columns across, so rows 1 to 12 hold one pixel
        // each, and row 13, that of the end point, holds none.
        EXPECT_EQ(inRow, y >= 1 && y < 13 ? 1 : 0) << "row " << y;
    }
    EXPECT_FALSE(IsWhite(image, 2, 1));
    EXPECT_FALSE(IsWhite(image, 6, 12));  // (6, 12.67) rounded; the end point (6, 13) is left out
}

TEST(DrawingTest, ALineIsClippedAtTheImageEdges)
{
    QImage image = White(10, 10);
    // Both ends lie outside the image, so the left-out end point does not show and all ten columns
    // of row 3 are drawn.
    DrawLineOn(image, {-5, 3}, {20, 3}, Colours::Black);
    for (int x = 0; x < 10; ++x) EXPECT_FALSE(IsWhite(image, x, 3)) << x;
}

TEST(DrawingTest, FilledRectangleLeavesOutItsRightAndBottomEdges)
{
    QImage image = White(20, 20);
    {
        QPainter painter(&image);
        FillRectangle(painter, 3, 4, 10, 12, Colours::Black);
    }
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // The four numbers are two corners, not a position and a size: columns 3 to 9 and rows
            // 4 to 11 are filled, 7 x 8 pixels.
            const bool inside = x >= 3 && x < 10 && y >= 4 && y < 12;
            EXPECT_EQ(IsWhite(image, x, y), !inside) << x << ", " << y;
        }
}

TEST(DrawingTest, RoundedOutlineCoversOnePixelBeforeTheStartToOneBeforeTheEnd)
{
    // The menu button 0: (1, 1) to (120, 30) covers x 0..119 and y 0..29 with
    // 2-pixel edges, a 20 x 20 corner ellipse, and nothing but the pen colour.
    QImage image = White(130, 40);
    {
        QPainter painter(&image);
        DrawRoundedOutline(painter, 1, 1, 120, 30, Colours::Gold);
    }
    for (int x : {0, 1, 118, 119}) EXPECT_EQ(At(image, x, 15), Colours::Gold) << "column " << x;
    // Columns 2 and 117 are the first ones inside the edges, so they also show that the inside is
    // not filled; 120 is the first one beyond the outline.
    for (int x : {2, 117, 120}) EXPECT_TRUE(IsWhite(image, x, 15)) << "column " << x;
    for (int y : {0, 1, 28, 29}) EXPECT_EQ(At(image, 60, y), Colours::Gold) << "row " << y;
    for (int y : {2, 27, 30}) EXPECT_TRUE(IsWhite(image, 60, y)) << "row " << y;
    // The corners are rounded: the bounding corner and its neighbours stay free,
    // the straight edges begin 10 pixels (the ellipse's radius) in.
    for (QPoint corner : {QPoint(0, 0), QPoint(119, 0), QPoint(0, 29), QPoint(119, 29), QPoint(2, 2)})
        EXPECT_TRUE(IsWhite(image, corner.x(), corner.y())) << corner.x() << ", " << corner.y();
    EXPECT_EQ(At(image, 11, 0), Colours::Gold);
    EXPECT_EQ(At(image, 0, 11), Colours::Gold);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 130; ++x)
            ASSERT_TRUE(IsWhite(image, x, y) || At(image, x, y) == Colours::Gold) << "antialiased at " << x << ", " << y;
}

struct FontCase {
    int Points;
    int Pixels;
};

class FontSizeTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontSizeTest, PointsAreTakenAt96DotsPerInch)
{
    const FontCase font = GetParam();
    EXPECT_EQ(ArialFont(font.Points, false).pixelSize(), font.Pixels);
    EXPECT_EQ(ArialFont(font.Points, true).pixelSize(), font.Pixels);
}

// Pixels are points * 96 / 72, rounded to the nearest: 8 points give 10.67, so 11, and 10 points
// give 13.33, so 13.
INSTANTIATE_TEST_SUITE_P(Sizes, FontSizeTest,
                         ::testing::Values(FontCase{8, 11}, FontCase{10, 13}, FontCase{12, 16}, FontCase{14, 19},
                                           FontCase{16, 21}));

TEST(DrawingTest, ArialIsAFaceWithArialsMetrics)
{
    const QFont font = ArialFont(8, true);
    // Nothing is drawn here. The painter needs a device to measure text on, and the image may be
    // narrower than the text.
    QImage image = MakeBackBuffer(10, 10);
    QPainter painter(&image);
    painter.setFont(font);
    EXPECT_EQ(TextWidth(painter, "12345"), 31);
    painter.setFont(ArialFont(14, true));
    EXPECT_EQ(TextWidth(painter, "HIGHSCORES"), 128);
    EXPECT_EQ(TextWidth(painter, QString::fromUtf8("Wie möchten Sie spielen?")), 234);
    painter.setFont(ArialFont(14, false));
    EXPECT_EQ(TextWidth(painter, "Hilfe zu Quaderkaskade"), 203);
}

TEST(DrawingTest, TextStandsWithTheTopLeftOfItsCellAtThePosition)
{
    // Capitals of 8 pt Arial: 11-pixel em, ascent 10, caps 8 rows high
    // standing on the baseline; the ink starts at the left edge of the cell.
    for (QPoint at : {QPoint(5, 3), QPoint(12, 9)}) {
        QImage image = MakeBackBuffer(60, 30);
        QPainter painter(&image);
        painter.setFont(ArialFont(8, true));
        DrawText(painter, at.x(), at.y(), "HEH", Colours::White);
        painter.end();
        const QRect ink = InkBox(image, image.rect());
        // For a cell at y = 3 the ascent covers rows 3 to 12, so capitals end in row 12 (y + 9)
        // and, being 8 rows high, begin in row 5 (y + 2).
        EXPECT_EQ(ink.bottom(), at.y() + 9);
        EXPECT_EQ(ink.top(), at.y() + 2);
        EXPECT_GE(ink.left(), at.x());
        EXPECT_LE(ink.left(), at.x() + 1);
    }
}

TEST(DrawingTest, TextOnGroundFillsItsWholeCellFirst)
{
    QImage image = White(80, 30);
    QPainter painter(&image);
    painter.setFont(ArialFont(8, true));
    const int width = TextWidth(painter, "Ag 9");
    EXPECT_EQ(TextCellHeight(painter), 13);  // ascent 10 and descent 3, as the letters need
    DrawTextOnGround(painter, 4, 6, "Ag 9", Colours::Gold, Colours::Black);
    painter.end();
    // The cell's four corners: 13 rows from 6 end at 18, and the last column is 4 + width - 1. The
    // points after them lie one pixel beyond each side.
    for (QPoint ground : {QPoint(4, 6), QPoint(4 + width - 1, 6), QPoint(4, 18), QPoint(4 + width - 1, 18)})
        EXPECT_FALSE(IsWhite(image, ground.x(), ground.y())) << ground.x() << ", " << ground.y();
    for (QPoint outside : {QPoint(3, 6), QPoint(4 + width, 10), QPoint(10, 5), QPoint(10, 19)})
        EXPECT_TRUE(IsWhite(image, outside.x(), outside.y())) << outside.x() << ", " << outside.y();
}

TEST(DrawingTest, ShadowTextIsBlackAtThePositionAndColouredUpAndLeft)
{
    QImage plain = White(60, 30);
    QImage shadowed = White(60, 30);
    QPainter painter(&plain);
    painter.setFont(ArialFont(14, false));
    DrawText(painter, 9, 5, "Info", Colours::Gold);
    painter.end();
    painter.begin(&shadowed);
    // begin() resets the painter's settings, so the font has to be set again for the second image.
    painter.setFont(ArialFont(14, false));
    DrawShadowText(painter, 11, 6, "Info", Colours::Gold, 2, 1);
    painter.end();
    // The coloured copy is the same as one drawn alone at (9, 5); where the
    // shadow shows beside it, it is black.
    int shadowPixels = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            // The coloured copy must lie over the shadow; drawn the other way round, black would
            // replace gold where the two overlap.
            if (At(plain, x, y) == Colours::Gold) {
                EXPECT_EQ(At(shadowed, x, y), Colours::Gold);
            }
            if (IsWhite(plain, x, y) && At(shadowed, x, y) == Colours::Black) ++shadowPixels;
        }
    EXPECT_GT(shadowPixels, 10);
}

TEST(DrawingTest, CopyPixelsCopiesItsRectangleAndClipsAtTheTargetsEdges)
{
    QImage source = MakeBackBuffer(8, 8);
    // Every source pixel gets a colour of its own, so a copy shifted by even one pixel is noticed.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) source.setPixel(x, y, qRgb(10 * x, 10 * y, 200));
    QImage target = White(10, 10);
    CopyPixels(target, {6, 1}, source, {2, 3, 5, 4});  // two columns fall off the right edge
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // Target (6, 1) takes source (2, 3), hence the offsets x - 4 and y + 2 below; the last
            // pixel copied, (9, 4), comes from (5, 6).
            const bool copied = x >= 6 && y >= 1 && y < 5;
            EXPECT_EQ(At(target, x, y), copied ? At(source, x - 4, y + 2) : Colours::White) << x << ", " << y;
        }
}

// What is drawn in a shared area lands at the area's place in the whole
// image, by pixel copies and by a painter alike, and nowhere else.
TEST(DrawingTest, ASharedAreaDrawsIntoItsPlaceInTheWholeImage)
{
    QImage whole = White(12, 10);
    const QRect area{3, 2, 6, 5};
    // Drawing in the part uses its own coordinates, with (0, 0) at (3, 2) of the whole. If a write
    // made the part detach into a copy of its own, the whole would stay white and the test would
    // fail.
    QImage part = SharedArea(whole, area);
    ASSERT_EQ(part.size(), area.size());
    FillPixels(part, {0, 0, 6, 1}, qRgb(1, 2, 3));  // the area's top row
    {
        QPainter painter(&part);
        // Column 5, rows 1 to 4 of the part are column 8, rows 3 to 6 of the whole.
        FillRectangle(painter, 5, 1, 6, 5, Colours::GridGrey);  // its right column below
    }
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            const QColor expected = y == 2 && x >= 3 && x < 9  ? QColor(1, 2, 3)
                                    : x == 8 && y > 2 && y < 7 ? Colours::GridGrey
                                                               : Colours::White;
            EXPECT_EQ(At(whole, x, y), expected) << x << ", " << y;
        }
}

// DrawMasked relies on Qt's raster operations computing exact bitwise AND and
// XOR of whole pixel values.
TEST(DrawingTest, RasterOperationsAreExactBitwiseAndAndXor)
{
    // The fixed seed gives the same noise in every run, so a failure can be repeated.
    QRandomGenerator random(4711);
    // The generator is captured by reference and moves on with each call, so the two images
    // differ. Alpha is set to ff to keep every pixel opaque.
    auto noise = [&random] {
        QImage image = MakeBackBuffer(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) image.setPixel(x, y, 0xff000000u | (random.generate() & 0xffffffu));
        return image;
    };
    const QImage destination = noise();
    const QImage source = noise();
    // The unary plus turns each lambda into a plain function pointer. Without it the two pairs
    // would have different types and could not stand in one braced list.
    for (auto [mode, combine] : {std::pair{QPainter::RasterOp_SourceAndDestination, +[](QRgb s, QRgb d) { return s & d; }},
                                 std::pair{QPainter::RasterOp_SourceXorDestination, +[](QRgb s, QRgb d) { return s ^ d; }}}) {
        // Each mode starts from the unchanged destination; painting on the result detaches it and
        // leaves the original as the reference.
        QImage result = destination;
        QPainter painter(&result);
        painter.setCompositionMode(mode);
        painter.drawImage(0, 0, source);
        painter.end();
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(result.pixel(x, y) & RGB_MASK, combine(source.pixel(x, y), destination.pixel(x, y)) & RGB_MASK)
                    << "mode " << mode << " at " << x << ", " << y;
    }
}

}  // namespace
