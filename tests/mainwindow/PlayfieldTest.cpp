// The composition of the playfield buffer: well, grid, cells, preview, status
// values and the message over the well.
#include <QPainter>

#include <gtest/gtest.h>

#include <array>

#include "drawing/Drawing.h"
#include "mainwindow/Playfield.h"
#include "tests/widgets/PixelSupport.h"

namespace {

// Composes a GameState into a buffer of 402 by 405 pixels and compares the result with the tile
// sheet, the window background or a second composition made on fresh images. Buffer x is window x
// less 193. Cell (column, row) covers 20 by 20 pixels from (21 * column + 1, 21 * row + 27), with
// one pixel between cells for the grid. The fixture keeps its images and buffer between calls of
// Compose, so a test can also check what one frame leaves for the next. The board and the preview
// are drawn only while Timer1On is true, so tests that look at them set it first.
constexpr QRect WellInterior{0, 23, 235, 382};  // buffer x 0..234, y 23..404

QImage NewPlayfieldBuffer()
{
    return MakeBackBuffer(PlayfieldLayout::WindowRect.width(), PlayfieldLayout::WindowRect.height());
}

class PlayfieldTest : public ::testing::Test {
protected:
    GameState State;
    // A copy for each test, because ComposePlayfield takes the images by non-const reference and a
    // frame can depend on the one before it.
    Images Pictures = SheetImages();
    QImage Buffer = NewPlayfieldBuffer();
    bool Timer1On = false;
    // One whole step per second, so by default the time panel shows Ticks undivided.
    int Interval = 600;

    // The reference is to the one shared buffer, which the next call draws over. Use ComposeCopy
    // for a picture that has to outlive another composition.
    const QImage& Compose()
    {
        ComposePlayfield(State, Pictures, Buffer, Timer1On, Interval);
        return Buffer;
    }
    QImage ComposeCopy() { return Compose().copy(); }

    // The buffer as it would look with the message `text` drawn over a
    // composition without any message.
    QImage WithText(const QString& text, QPoint at)
    {
        // Works on a copy, so the message flags in State stay set for the composition under test.
        GameState quiet = State;
        quiet.Paused = quiet.LevelBanner = quiet.GameOver = false;
        // Fresh images and a fresh buffer keep this picture free of anything the fixture's own
        // frames left behind.
        Images pictures = SheetImages();
        QImage buffer = NewPlayfieldBuffer();
        ComposePlayfield(quiet, pictures, buffer, Timer1On, Interval);
        QPainter painter(&buffer);
        painter.setFont(ArialFont(8, true));
        DrawTextOnGround(painter, at.x(), at.y(), text, Colours::White, Colours::Black);
        return buffer;
    }
};

TEST_F(PlayfieldTest, WithoutGridTheWellIsBlack)
{
    const QImage& buffer = Compose();
    ASSERT_EQ(buffer.size(), QSize(402, 405));
    for (int y = WellInterior.top(); y <= WellInterior.bottom(); ++y)
        for (int x = WellInterior.left(); x <= WellInterior.right(); ++x)
            ASSERT_EQ(At(buffer, x, y), Colours::Black) << x << ", " << y;
}

TEST_F(PlayfieldTest, TheRestOfTheBufferIsTheWindowBackground)
{
    // Only the status values (centred on x 327) are drawn outside the well.
    const QImage& buffer = Compose();
    // The buffer shows the background from window x 193 on, hence x + 193 below. Columns 300 to
    // 354 are skipped from row 170 down, where the values stand.
    const QImage& background = SheetImages().WindowBackground;
    for (int y = 0; y < 405; ++y)
        for (int x = 235; x < 402; ++x)
            if (x < 300 || x > 354 || y < 170) {
                ASSERT_EQ(At(buffer, x, y), At(background, x + 193, y)) << x << ", " << y;
            }
}

TEST_F(PlayfieldTest, GridLinesRunOnTheGapsAndLeaveOutTheirEndPoints)
{
    State.ShowGrid = true;
    const QImage& buffer = Compose();
    for (int y = WellInterior.top(); y <= WellInterior.bottom(); ++y)
        for (int x = WellInterior.left(); x <= WellInterior.right(); ++x) {
            // Vertical lines stand at x 0, 21, up to 231 and run from y 26 to 403; their end point
            // 404 is not drawn.
            const bool vertical = x % 21 == 0 && x <= 231 && y >= 26 && y <= 403;
            // Horizontal lines stand at y 26, 47, up to 404 and stop at x 230. The corner (231,
            // 404) is the end point of both directions and therefore stays black.
            const bool horizontal = y >= 26 && (y - 26) % 21 == 0 && y <= 404 && x <= 230;
            ASSERT_EQ(At(buffer, x, y), vertical || horizontal ? Colours::GridGrey : Colours::Black) << x << ", " << y;
        }
}

class TileStyleTest : public PlayfieldTest, public ::testing::WithParamInterface<int> {};

TEST_P(TileStyleTest, EveryTileStandsInItsCell)
{
    const int style = GetParam();
    State.BlockStyle = static_cast<std::int8_t>(style);
    // The step of 3 from row to row gives neighbouring cells different digits, so a tile drawn one
    // cell off is noticed.
    for (int column = 0; column < BoardColumns; ++column)
        for (int row = 0; row < BoardRows; ++row) State.Board.At(column, row) = static_cast<char>('0' + (column + 3 * row) % 10);
    // Without a running timer the cells would not be drawn at all.
    Timer1On = true;
    const QImage& buffer = Compose();
    for (int column = 0; column < BoardColumns; ++column)
        for (int row = 0; row < BoardRows; ++row) {
            // Has to repeat the formula that filled the board: column 4, row 2 holds (4 + 6) % 10
            // = 0.
            const int digit = (column + 3 * row) % 10;
            const QPoint origin(21 * column + 1, 21 * row + 27);
            ASSERT_EQ(RegionDiff(buffer, QRect(origin, QSize(20, 20)), Sheet(), TileRegion(style, digit).topLeft()),
                      std::nullopt)
                << "cell " << column << ", " << row << " digit " << digit;
            // The gap to the left of the cell stays black.
            ASSERT_EQ(At(buffer, origin.x() - 1, origin.y() + 10), Colours::Black);
        }
}

INSTANTIATE_TEST_SUITE_P(Styles, TileStyleTest, ::testing::Values(0, 1, 2, 3));

TEST_F(PlayfieldTest, StyleThreeDrawsAllSevenKindsGreyAndKeepsBombsAndLevelBlocks)
{
    State.BlockStyle = 3;
    // Row 17 starts at y 21 * 17 + 27 = 384, the y used in the comparisons below.
    for (int column = 0; column < 10; ++column) State.Board.At(column, 17) = static_cast<char>('0' + column);
    Timer1On = true;
    const QImage& buffer = Compose();
    // Digits 0 to 6 are the piece kinds; in this style they all share the one tile at (314, 390).
    for (int column = 0; column < 7; ++column)
        EXPECT_EQ(RegionDiff(buffer, QRect(21 * column + 1, 384, 20, 20), Sheet(), {314, 390}), std::nullopt) << column;
    // Digits 7, 8 and 9 each keep a tile of their own, 21 pixels apart on the sheet.
    const std::array<QPoint, 3> special{{{332, 326}, {332, 347}, {332, 368}}};
    for (int column = 7; column < 10; ++column)
        EXPECT_EQ(RegionDiff(buffer, QRect(21 * column + 1, 384, 20, 20), Sheet(), special[column - 7]), std::nullopt)
            << column;
}

TEST_F(PlayfieldTest, WhileTheTimerIsOffNeitherBoardNorPreviewIsDrawn)
{
    // Has to be a copy, since the second composition below overwrites the buffer.
    const QImage empty = ComposeCopy();
    State.Board.Fill('4');
    State.NextKind = 1;
    State.NextPiece = {{{4, 0, '1'}, {5, 0, '1'}, {6, 0, '1'}, {7, 0, '1'}}};
    EXPECT_EQ(ImageDiff(Compose(), empty), std::nullopt);
}

struct PreviewCase {
    PieceKind Kind;
    // Where cell (0, 0) of the piece would stand in the buffer. The cells used here start at
    // column 4, so the origin itself lies far to the left: for kind 0 the cell (4, 0) is drawn at
    // 215 + 4 * 21 = 299, y 48.
    QPoint Origin;
};

class PreviewTest : public PlayfieldTest, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(PreviewTest, TheNextPieceStandsAtTheOriginOfItsKind)
{
    const PreviewCase preview = GetParam();
    const CellCode code = static_cast<char>('0' + preview.Kind);
    State.BlockStyle = 2;
    State.NextKind = preview.Kind;
    State.NextPiece = {{{4, 0, code}, {5, 1, code}, {}, {}}};  // two used cells and two blank ones
    Timer1On = true;
    // The same state with an empty preview, composed on images and a buffer of its own, so the
    // only difference from the picture under test is the next piece.
    const QImage without = [this] {
        GameState blank = State;
        blank.NextPiece = {};
        Images pictures = SheetImages();
        QImage buffer = NewPlayfieldBuffer();
        ComposePlayfield(blank, pictures, buffer, true, Interval);
        return buffer;
    }();
    const QImage& buffer = Compose();
    const QRect tile = TileRegion(2, preview.Kind);
    for (QPoint cell : {QPoint(4, 0), QPoint(5, 1)}) {
        // Multiplying the point by 21 turns columns and rows into pixels: cell (5, 1) lies (105,
        // 21) from the origin.
        const QPoint at = preview.Origin + cell * 21;
        EXPECT_EQ(RegionDiff(buffer, QRect(at, QSize(20, 20)), Sheet(), tile.topLeft()), std::nullopt);
    }
    // Nothing else changed: the blank cells are not drawn.
    int changed = 0;
    for (int y = 0; y < 405; ++y)
        for (int x = 0; x < 402; ++x) changed += At(buffer, x, y) != At(without, x, y) ? 1 : 0;
    // Counts the changes inside the two tiles only. Tile pixels that happen to equal the
    // background are missing from both counts, so the totals can be compared exactly.
    int tilePixels = 0;
    for (QPoint cell : {QPoint(4, 0), QPoint(5, 1)}) {
        const QPoint at = preview.Origin + cell * 21;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) tilePixels += At(buffer, at.x() + x, at.y() + y) != At(without, at.x() + x, at.y() + y) ? 1 : 0;
    }
    // The tiles are part of the buffer, so equal counts mean that no pixel outside them changed.
    EXPECT_EQ(changed, tilePixels);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PreviewTest,
                         ::testing::Values(PreviewCase{0, {215, 48}}, PreviewCase{1, {215, 25}}, PreviewCase{2, {226, 36}},
                                           PreviewCase{3, {221, 36}}, PreviewCase{4, {226, 46}},
                                           PreviewCase{5, {214, 46}}, PreviewCase{6, {214, 46}},
                                           PreviewCase{7, {214, 59}}, PreviewCase{8, {214, 59}}));

TEST_F(PlayfieldTest, ExplosionFramesShowAndTheLastEmptiesItsCellOnce)
{
    const std::string frames = "JKLMNO";
    // Puts one frame in each of the columns 0 to 5 of row 10, whose cells start at y 21 * 10 + 27
    // = 237.
    for (int k = 0; k < 6; ++k) State.Board.At(k, 10) = frames[static_cast<std::size_t>(k)];
    Timer1On = true;
    const QImage first = ComposeCopy();
    // The frames stand side by side on the sheet without gaps: frame 5 starts at x 192 + 100 =
    // 292.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(RegionDiff(first, QRect(21 * k + 1, 237, 20, 20), Sheet(), {192 + 20 * k, 389}), std::nullopt) << k;
    for (int k = 0; k < 5; ++k) EXPECT_EQ(State.Board.At(k, 10), frames[static_cast<std::size_t>(k)]);
    // Composing changes the state: the last frame is shown once and its cell is emptied in the
    // same call. The other five frames stay as they are, since drawing does not advance them.
    EXPECT_EQ(State.Board.At(5, 10), EmptyCell);
    const QImage& second = Compose();
    // x 106 is 21 * 5 + 1, the cell that held the last frame; the second composition must leave it
    // black.
    EXPECT_EQ(InkBox(second, QRect(106, 237, 20, 20)), QRect());
}

TEST_F(PlayfieldTest, TheLastExplosionFrameStaysWhileTheBoardIsNotDrawn)
{
    State.Board.At(3, 3) = 'O';
    // The timer is off, so the cell is not drawn and therefore not emptied either. An explosion
    // cannot lose its last frame unseen.
    Compose();
    EXPECT_EQ(State.Board.At(3, 3), 'O');
}

struct StatusCase {
    const char* Name;
    // A pointer to member lets one test body set whichever of the four values the case names.
    std::int32_t GameState::*Field;
    int Top;
};

class StatusValueTest : public PlayfieldTest,
                        public ::testing::WithParamInterface<std::tuple<StatusCase, std::int32_t>> {};

TEST_P(StatusValueTest, ValuesAreGoldAndCentredOnTheCaptions)
{
    const auto [panel, value] = GetParam();
    // The dot binds tighter than .*, so this is the field of State that panel.Field points to.
    State.*panel.Field = value;
    Interval = 700;  // the time shows Ticks itself
    const QImage& buffer = Compose();
    // Nothing is drawn on this image; it only gives the painter a surface on which to measure text
    // in the panel's font.
    QImage measure = MakeBackBuffer(1, 1);
    QPainter painter(&measure);
    painter.setFont(ArialFont(8, true));
    const int width = TextWidth(painter, QString::number(value));
    // Whole-number halving: a text 35 pixels wide starts at 327 - 17 = 310 and ends at 344.
    const int left = 327 - width / 2;
    const QRect ink = InkBox(buffer, QRect(270, panel.Top, 114, 13));  // the pure black inside the panel
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), left);
    EXPECT_LE(ink.right(), left + width - 1);
    EXPECT_NEAR((ink.left() + ink.right()) / 2.0, 327, 2.0);
    EXPECT_GE(ink.top(), panel.Top);
    // One pixel of pure gold is enough, because the smoothed edges of the digits may be mixed with
    // the black ground.
    bool gold = false;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x) gold = gold || At(buffer, x, y) == Colours::Gold;
    EXPECT_TRUE(gold);
}

// Four panels times five values, with zero, a negative number and the largest 32-bit value among
// them.
INSTANTIATE_TEST_SUITE_P(Panels, StatusValueTest,
                         ::testing::Combine(::testing::Values(StatusCase{"Level", &GameState::Level, 178},
                                                              StatusCase{"Score", &GameState::Score, 242},
                                                              StatusCase{"Lines", &GameState::Lines, 308},
                                                              StatusCase{"Time", &GameState::Ticks, 375}),
                                            ::testing::Values(0, 7, 12345, -42, 2147483647)),
                         [](const auto& info) {
                             // A test name may not contain a minus sign, so -42 in the level panel
                             // becomes Level_minus42. The name is built from -value, which would
                             // overflow for the smallest 32-bit value; do not add that one to the
                             // list.
                             const std::int32_t value = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).Name) + (value < 0 ? "_minus" : "_") +
                                    std::to_string(value < 0 ? -value : value);
                         });

// A value that reads as in the last frame is copied back from the pixels it
// left then. Whatever came before, every frame must equal the same state
// composed on fresh images: a value whose ink reaches past its cell (a bold
// 4), a value that changes and changes back, the grid and the timer toggled
// between frames.
TEST_F(PlayfieldTest, AFrameEqualsTheSameStateComposedAfresh)
{
    struct Frame {
        std::int32_t Score;
        std::int32_t Lines;
        bool Grid;
        bool Running;
    };
    // The order matters, since each frame follows the pixels of the one before. Frame two repeats
    // frame one, the score goes from 2664 to 7 and back, and the lines go from 4 to 44 and back to
    // 4. The smallest 32-bit value is written as a subtraction because 2147483648 does not fit an
    // int literal.
    constexpr std::array<Frame, 7> frames{{
        {2664, 4, false, false},
        {2664, 4, false, false},
        {7, 4, true, true},
        {2664, 44, true, true},
        {2664, 44, false, false},
        {-2147483647 - 1, 44, true, false},
        {2664, 4, false, true},
    }};
    State.Level = 14;
    State.Ticks = 441;
    for (const Frame& frame : frames) {
        State.Score = frame.Score;
        State.Lines = frame.Lines;
        State.ShowGrid = frame.Grid;
        Timer1On = frame.Running;
        // Composed with the fixture's images and buffer, which carry over from the previous frame.
        const QImage shown = ComposeCopy();
        // Made anew for every frame, so the reference never has an earlier value to copy from.
        Images fresh = SheetImages();
        QImage freshBuffer = NewPlayfieldBuffer();
        ComposePlayfield(State, fresh, freshBuffer, Timer1On, Interval);
        EXPECT_EQ(ImageDiff(shown, freshBuffer), std::nullopt)
            << "score " << frame.Score << ", rows " << frame.Lines << ", grid " << frame.Grid;
    }
}

struct TimeCase {
    std::int32_t Ticks;
    int Interval;
    std::int64_t Shown;
};

class TimeTest : public ::testing::TestWithParam<TimeCase> {};

// Both divisions drop the fraction, first 1000 by the interval and then the ticks by that result.
TEST_P(TimeTest, TicksAreDividedByTheWholeStepsPerSecond)
{
    const TimeCase time = GetParam();
    EXPECT_EQ(DisplayedTime(time.Ticks, time.Interval), time.Shown);
}

// For 25 ticks, 475 ms gives 1000 / 475 = 2 steps and 25 / 2 = 12, while 525 ms gives 1 step and
// leaves 25. At 325 ms there are 3 steps and 8 is shown. Negative ticks round towards zero: -7 / 2
// = -3.
INSTANTIATE_TEST_SUITE_P(Paces, TimeTest,
                         ::testing::Values(TimeCase{25, 475, 12}, TimeCase{25, 700, 25}, TimeCase{25, 525, 25},
                                           TimeCase{25, 500, 12}, TimeCase{25, 325, 8}, TimeCase{100, 100, 10},
                                           TimeCase{99, 125, 12}, TimeCase{-7, 500, -3}, TimeCase{0, 600, 0},
                                           TimeCase{2147483647, 100, 214748364}));

TEST_F(PlayfieldTest, TheTimePanelShowsTheDividedTicks)
{
    // Returns a copy of the time panel's area, so that several bands can be held side by side
    // although all come from the same buffer.
    auto timeBand = [this](std::int32_t ticks, int interval) {
        State.Ticks = ticks;
        Interval = interval;
        return Compose().copy(270, 375, 114, 13);
    };
    const QImage twelve = timeBand(12, 700);
    // 25 ticks at 475 ms are shown as 12, just like 12 ticks at one step per second.
    EXPECT_EQ(ImageDiff(timeBand(25, 475), twelve), std::nullopt);
    // Shows that the band really depends on the value; without this the equalities around it could
    // hold for an empty panel.
    EXPECT_NE(ImageDiff(timeBand(25, 700), twelve), std::nullopt);
    // The compiler may evaluate the two calls in either order. That does no harm, as each sets
    // both values itself and returns its own copy.
    EXPECT_EQ(ImageDiff(timeBand(25, 700), timeBand(25, 600)), std::nullopt);
}

struct MessageCase {
    const char* Name;
    bool Paused;
    bool LevelBanner;
    bool GameOver;
    bool Running;
    const char* Text;  // empty: no message
    QPoint At;
};

class MessageTest : public PlayfieldTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(MessageTest, TheFirstMessageThatAppliesStandsWhiteOnBlackOverTheWell)
{
    const MessageCase message = GetParam();
    // The banner's text contains the level, so this has to match the "Level 12" of the cases.
    State.Level = 12;
    State.Paused = message.Paused;
    State.LevelBanner = message.LevelBanner;
    State.GameOver = message.GameOver;
    Timer1On = message.Running;
    // Row 8 covers y 195 to 214 and so lies behind text that starts at y 200.
    if (message.Running)  // the banner's ground hides the cells under its text
        for (int column = 0; column < BoardColumns; ++column) State.Board.At(column, 8) = '9';
    // Built from the same State and timer setting, so the board cells are in both pictures and
    // only the message is under test.
    const QImage expected = WithText(QString::fromUtf8(message.Text), message.At);
    EXPECT_EQ(ImageDiff(Compose(), expected), std::nullopt);
}

// Pause wins over the banner, and the banner over the end of the game. Each text has its own x,
// from 84 for the longest to 100 for the shortest, while y is 200 for all of them.
INSTANTIATE_TEST_SUITE_P(
    Precedence, MessageTest,
    ::testing::Values(MessageCase{"None", false, false, false, false, "", {}},
                      MessageCase{"Pause", true, false, false, false, "PAUSE", {100, 200}},
                      MessageCase{"Banner", false, true, false, false, "Level 12", {95, 200}},
                      MessageCase{"BannerOverTheBoard", false, true, false, true, "Level 12", {95, 200}},
                      MessageCase{"GameOver", false, false, true, false, "GAME OVER", {84, 200}},
                      MessageCase{"PauseBeforeAll", true, true, true, false, "PAUSE", {100, 200}},
                      MessageCase{"BannerBeforeGameOver", false, true, true, false, "Level 12", {95, 200}}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
