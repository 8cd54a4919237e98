/*
 * Runs LoadLevel against level files written to a temporary folder and against the shipped level
 * file, and checks what it leaves in the game state and what it asked of the host. Most tests
 * write level.dat, call LoadLevel and compare the board with the expected one. Tests of a refused
 * file first copy the state into a snapshot, and a shared check then proves that board, banner,
 * pace and host calls are untouched. The level number is the exception, because it changes even
 * when loading fails. The last tests hold the shipped layouts to rules of play, such as free spawn
 * cells and no full row.
 */
#include <sys/resource.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Levels.h"
#include "tests/engine/TestSupport.h"

namespace {

// A running game whose levels folder is a fresh temporary folder.
class LevelFile : public ::testing::Test {
protected:
    void SetUp() override {
        host.TimerOn = true;
        host.IntervalMs = 700;
        state.Board.Fill('5');  // whatever a layout writes shows against this
        // Level 3 makes the result of a load with number 0 visible: it asks for the level after
        // the current one, so 4.
        state.Level = 3;
    }

    // Expects that a failed load changed nothing but the level number.
    void ExpectNothingLoaded() {
        EXPECT_EQ(state.Board, before.Board);
        EXPECT_FALSE(state.LevelBanner);
        EXPECT_EQ(host.IntervalMs, 700);
        // An empty call list also rules out ShowMessage, so LoadLevel reports a failure only by
        // its result and leaves the message to its caller.
        EXPECT_TRUE(host.Calls.empty());
    }

    GameState state;
    // Must be copied from the state just before the load under test. Without that it holds a
    // default board, which differs from the one SetUp filled.
    GameState before;
    TempFolder folder;
    // Declared after state and folder because it is built from both, and members are initialised
    // in the order of their declaration.
    FakeHost host{state, folder.Path};
};

TEST_F(LevelFile, EighteenLinesOfEmptyCellsLoadAnEmptyBoard) {
    folder.Write("level.dat", LevelFileLines(1, {}));

    EXPECT_TRUE(LoadLevel(state, host, 1));

    EXPECT_EQ(state.Board, Playfield{});
    EXPECT_EQ(state.Level, 1);
}

TEST_F(LevelFile, CharactersFillTheBoardRowByRowFromTheTop) {
    // Every valid code in turn, so that each cell gets a known character.
    constexpr std::string_view codes = "C0123456789JKLMNO";
    std::string cells;
    for (int k = 0; k < BoardCells; ++k) {
        // The 17 codes do not divide evenly into 11 columns, so the pattern shifts from row to
        // row: cell 0 is 'C', while cell 11, the first of row 1, is 'J'. Swapped rows and columns
        // would therefore show.
        cells += codes[static_cast<std::size_t>(k) % codes.size()];
    }
    folder.Write("level.dat", "1#" + cells + "\n");

    ASSERT_TRUE(LoadLevel(state, host, 1));

    // As drawn: drawing the last explosion frame empties its cells afterwards.
    const Playfield& loaded = host.Frames.at(0).Board;
    for (int k = 0; k < BoardCells; ++k) {
        EXPECT_EQ(loaded.At(k % 11, k / 11), cells[static_cast<std::size_t>(k)]) << "character " << k + 1;
    }
}

TEST_F(LevelFile, LinesMayEndInCrLfOrLfAndTheLastMayHaveNoEnd) {
    std::string file = LevelFileLines(1, {"1.........2", "99.....9999"}, "\n");
    const std::string crlf = LevelFileLines(1, {"1.........2", "99.....9999"}, "\r\n");
    // Each half holds nine whole lines: 9 * 14 = 126 characters with LF and 9 * 15 = 135 with CR
    // LF. The cut thus falls between two lines, and the result has LF above and CR LF below.
    file = file.substr(0, file.size() / 2) + crlf.substr(crlf.size() / 2);
    file.pop_back();
    file.pop_back();  // no line end after the last row
    folder.Write("level.dat", file);

    ASSERT_TRUE(LoadLevel(state, host, 1));

    EXPECT_EQ(state.Board, BoardFromRows({"1.........2", "99.....9999"}));
}

TEST_F(LevelFile, ALayoutMaySpreadOverLinesFreelyAndCharactersAfterTheLastCellAreIgnored) {
    const std::string cells = std::string(BoardCells - 11, 'C') + "3CCCCCCCCC3";
    // The three lines carry 5, 150 and 43 cells, together 198. What follows on the last line would
    // be refused inside the layout, but comes after cell 198.
    folder.Write("level.dat", "1#" + cells.substr(0, 5) + "\r\n" + "1#" + cells.substr(5, 150) + "\r\n" +
                                  "1#" + cells.substr(155) + "#xyz\r\n");

    ASSERT_TRUE(LoadLevel(state, host, 1));

    EXPECT_EQ(state.Board, BoardFromRows({"3.........3"}));
}

TEST_F(LevelFile, LayoutsInMixedOrderCollectOnlyTheirOwnLinesInFileOrder) {
    const std::string two = LevelFileLines(2, {"2.........2"});
    const std::string one = LevelFileLines(1, {"1.........1"});
    const std::string three = LevelFileLines(3, {"3.........3"});
    std::string file;
    for (std::size_t line = 0; line < BoardRows; ++line) {
        for (const std::string* layout : {&three, &one, &two}) {
            // Lines of one layout are equally long, so dividing by the row count gives the length
            // of one line with its end, and line * lineLength is where that line starts.
            const std::size_t lineLength = layout->size() / BoardRows;
            file += layout->substr(line * lineLength, lineLength);
        }
    }
    folder.Write("level.dat", file);

    ASSERT_TRUE(LoadLevel(state, host, 2));
    EXPECT_EQ(state.Board, BoardFromRows({"2.........2"}));
    // The level is 2 after the first load, so 0 now asks for level 3.
    ASSERT_TRUE(LoadLevel(state, host, 0));
    EXPECT_EQ(state.Board, BoardFromRows({"3.........3"}));
}

class NotTheLayoutNumber : public LevelFile, public ::testing::WithParamInterface<const char*> {};

TEST_P(NotTheLayoutNumber, LinesWithAnotherPrefixAreSkipped) {
    // The line holds 198 valid cells, enough for a whole layout. If its prefix were taken for 1,
    // the board would fill with '9'.
    const std::string strange = std::string(GetParam()) + "#" + std::string(BoardCells, '9') + "\r\n";
    folder.Write("level.dat", strange + LevelFileLines(1, {}) + strange);

    ASSERT_TRUE(LoadLevel(state, host, 1));

    EXPECT_EQ(state.Board, Playfield{});
}

// "01", " 1" and "+1" could all be read as the number 1, so they show that the prefix is compared
// as text. "11" shows that a matching first digit is not enough.
INSTANTIATE_TEST_SUITE_P(Prefixes, NotTheLayoutNumber,
                         ::testing::Values("01", " 1", "1 ", "+1", "11", "", "x1"));

TEST_F(LevelFile, ALineWithoutHashBelongsToNoLayout) {
    folder.Write("level.dat", "1" + std::string(BoardCells, '9') + "\n" + LevelFileLines(1, {}));

    ASSERT_TRUE(LoadLevel(state, host, 1));

    EXPECT_EQ(state.Board, Playfield{});
}

TEST_F(LevelFile, ASecondHashStaysInTheCellsAndIsRefused) {
    std::string file = LevelFileLines(1, {});
    // Position 4 after the start of "1#CCC" is the third cell. Replacing it keeps the count at
    // 198, so the refusal comes from the character and not from a short layout.
    file.replace(file.find("1#CCC") + 4, 1, "#");
    folder.Write("level.dat", file);
    before = state;

    EXPECT_FALSE(LoadLevel(state, host, 1));

    ExpectNothingLoaded();
    EXPECT_EQ(state.Level, 1);
}

class BadCharacter : public LevelFile, public ::testing::WithParamInterface<char> {};

TEST_P(BadCharacter, IsRefusedAnywhereInTheFirst198Cells) {
    // The first, a middle and the last cell, 197, so that a check stopping one cell early would be
    // noticed.
    for (std::size_t at : {std::size_t{0}, std::size_t{100}, std::size_t{BoardCells - 1}}) {
        std::string cells(BoardCells, 'C');
        cells[at] = GetParam();
        folder.Write("level.dat", "1#" + cells + "\r\n");
        before = state;

        EXPECT_FALSE(LoadLevel(state, host, 1)) << "at " << at;

        ExpectNothingLoaded();
    }
}

// The valid codes are 'C', '0' to '9' and 'J' to 'O', and 'B', 'D', '/', ':', 'I' and 'P' lie
// directly beside these ranges. '\xE4' is negative where char is signed.
INSTANTIATE_TEST_SUITE_P(NextToTheValidCodes, BadCharacter,
                         ::testing::Values('B', 'D', 'c', '/', ':', 'I', 'P', ' ', '\t', '\r', '\0', '\xE4'));

TEST_F(LevelFile, AShortLayoutIsRefused) {
    // 197 cells, one too few; the missing cell is not filled in as empty.
    folder.Write("level.dat", "1#" + std::string(BoardCells - 1, 'C') + "\r\n");
    before = state;

    EXPECT_FALSE(LoadLevel(state, host, 1));

    ExpectNothingLoaded();
}

TEST_F(LevelFile, AMissingLayoutIsRefused) {
    folder.Write("level.dat", LevelFileLines(1, {}));
    before = state;

    EXPECT_FALSE(LoadLevel(state, host, 2));

    ExpectNothingLoaded();
    EXPECT_EQ(state.Level, 2);
}

TEST_F(LevelFile, AMissingFileChangesOnlyTheLevelNumber) {
    before = state;

    EXPECT_FALSE(LoadLevel(state, host, 0));

    ExpectNothingLoaded();
    EXPECT_EQ(state.Level, 4) << "the next level after 3, even though it failed";
}

// Each of these opens, and then the first read fails: a folder with EISDIR,
// the memory of the test process itself at address 0 with EIO.
class ReadError : public LevelFile, public ::testing::WithParamInterface<const char*> {};

TEST_P(ReadError, AfterOpeningIsRefused) {
    if (std::string_view(GetParam()) == "folder") {
        std::filesystem::create_directory(folder.Path / "level.dat");
    } else {
        std::filesystem::create_symlink("/proc/self/mem", folder.Path / "level.dat");
    }
    before = state;

    EXPECT_FALSE(LoadLevel(state, host, 1));

    ExpectNothingLoaded();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadError, ::testing::Values("folder", "memory"));

// A quarter of a gigabyte, sparse so that it costs no disk space: as many zero bytes
// as the file holds, without a single line break.
constexpr std::uintmax_t HugeFileSize = std::uintmax_t{256} << 20;

// Linux gives ru_maxrss in KiB. It is a high-water mark that never falls, so the difference of two
// calls shows only growth beyond the earlier peak.
long PeakResidentKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_F(LevelFile, AHugeFileIsReadOnlyUpToTheLayout) {
    folder.Write("level.dat", LevelFileLines(1, {"1.........1"}));
    // Growing the file appends zero bytes behind the finished layout. They are no cell codes, but
    // must not spoil the 198 cells already found.
    std::filesystem::resize_file(folder.Path / "level.dat", HugeFileSize);

    ASSERT_TRUE(LoadLevel(state, host, 1));

    EXPECT_EQ(state.Board, BoardFromRows({"1.........1"}));
}

TEST_F(LevelFile, AHugeFileWithoutLineBreaksIsRefusedInBoundedMemory) {
    // The endless line belongs to layout 1 while layout 2 is asked for, so it has to be passed
    // over without being kept. Holding it whole would take 256 MiB, far above the 16 MiB allowed
    // below.
    folder.Write("level.dat", "1#");
    std::filesystem::resize_file(folder.Path / "level.dat", HugeFileSize);
    const long peakBefore = PeakResidentKiB();
    before = state;

    EXPECT_FALSE(LoadLevel(state, host, 2));

    ExpectNothingLoaded();
    EXPECT_LT(PeakResidentKiB() - peakBefore, 16 * 1024) << "KiB more at the peak";
}

TEST_F(LevelFile, ShowsTheBannerForOneSecond) {
    folder.Write("level.dat", LevelFileLines(1, {}));

    ASSERT_TRUE(LoadLevel(state, host, 1));

    // The whole list is compared, so a second drawing after the wait would fail here too. Taking
    // the banner off the screen is left to a later drawing.
    EXPECT_EQ(host.Calls, (std::vector<std::string>{"DrawPlayfield", "Wait 1000"}));
    EXPECT_TRUE(host.Frames[0].LevelBanner);
    EXPECT_EQ(host.Frames[0].Board, Playfield{}) << "the new layout is drawn with the banner";
    EXPECT_FALSE(state.LevelBanner);
}

struct SpeedCase {
    int Before;
    int After;
    friend std::ostream& operator<<(std::ostream& out, const SpeedCase& s) { return out << s.Before << " ms"; }
};

class LoadingSpeedsUp : public LevelFile, public ::testing::WithParamInterface<SpeedCase> {};

// The banner still shows the time at the old pace: from 525 to 500 ms the
// shown time would otherwise halve a second early.
TEST_P(LoadingSpeedsUp, ByOneStepDownToTheFastestPaceOnceTheBannerHasStood) {
    folder.Write("level.dat", LevelFileLines(1, {}));
    host.IntervalMs = GetParam().Before;

    ASSERT_TRUE(LoadLevel(state, host, 1));

    ASSERT_EQ(host.Frames.size(), 1U);
    // The frame keeps the interval that was in force when it was drawn, which shows that the pace
    // changes only after the drawing.
    EXPECT_EQ(host.Frames[0].IntervalMs, GetParam().Before);
    EXPECT_EQ(host.IntervalMs, GetParam().After);
}

// One step is 25 ms. 125 still takes a full step to 100, and 100 stays where it is.
INSTANTIATE_TEST_SUITE_P(Paces, LoadingSpeedsUp,
                         ::testing::Values(SpeedCase{700, 675}, SpeedCase{525, 500}, SpeedCase{125, 100},
                                           SpeedCase{100, 100}));

struct LayoutCase {
    std::int32_t Level;
    std::int32_t Layout;
    friend std::ostream& operator<<(std::ostream& out, const LayoutCase& l) { return out << "level " << l.Level; }
};

// The cases sit at the edges of each round of 26 layouts: 26 is the last of the first round, 27
// starts again at 1, and 79 = 3 * 26 + 1 gives 1 once more.
constexpr std::array<LayoutCase, 8> LayoutCases{{
    {1, 1}, {2, 2}, {26, 26}, {27, 1}, {28, 2}, {52, 26}, {53, 1}, {79, 1},
}};

class LayoutOfLevel : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutOfLevel, CountsOnWhileTheLayoutsComeRound) {
    EXPECT_EQ(LayoutNumber(GetParam().Level), GetParam().Layout);
}

INSTANTIATE_TEST_SUITE_P(Levels, LayoutOfLevel, ::testing::ValuesIn(LayoutCases));

TEST_F(LevelFile, LevelTwentySevenLoadsLayoutOne) {
    // Layout 26 comes first in the file, so loading the old layout again would show '6' instead of
    // '1'.
    folder.Write("level.dat", LevelFileLines(26, {"6.........6"}) + LevelFileLines(1, {"1.........1"}));
    state.Level = 26;

    ASSERT_TRUE(LoadLevel(state, host, 0));

    EXPECT_EQ(state.Level, 27);
    EXPECT_EQ(state.Board, BoardFromRows({"1.........1"}));
}

// The level file that ships with the game, read from the source tree.
class ShippedLevel : public ::testing::TestWithParam<std::int32_t> {
protected:
    void SetUp() override {
        host.TimerOn = true;
        host.IntervalMs = 700;
        // A fatal failure in SetUp keeps the test body from running, so the cells are not examined
        // after a failed load.
        ASSERT_TRUE(LoadLevel(state, host, GetParam()));
    }

    GameState state;
    // The host takes a folder and LoadLevel looks for level.dat in it, hence the parent of the
    // configured file path.
    FakeHost host{state, std::filesystem::path(QK_SHIPPED_LEVEL_FILE).parent_path()};
};

TEST_P(ShippedLevel, HoldsOnlyBlocksAPlayerCanClearAndLeavesTheSpawnFree) {
    for (int row = 0; row < BoardRows; ++row) {
        bool hasGap = false;
        for (int column = 0; column < BoardColumns; ++column) {
            const char cell = state.Board.At(column, row);
            hasGap = hasGap || cell == EmptyCell;
            // Narrower than what LoadLevel accepts: '7', '8' and the letters 'J' to 'O' load
            // without complaint but are not allowed in a shipped layout.
            EXPECT_TRUE(cell == EmptyCell || (cell >= '0' && cell <= '6') || cell == '9')
                << "'" << cell << "' at (" << column << ", " << row << ")";
            // The game ends when a cell the new piece needs is taken, so a block in this area
            // could end it as soon as a piece comes in.
            if (row <= 3 && column >= 4 && column <= 6) {
                EXPECT_EQ(cell, EmptyCell) << "spawn cell (" << column << ", " << row << ")";
            }
        }
        EXPECT_TRUE(hasGap) << "row " << row << " is full";
    }
}

// Range leaves out its end value, so LayoutCount + 1 is needed to include the last layout.
INSTANTIATE_TEST_SUITE_P(EveryLayout, ShippedLevel, ::testing::Range(1, LayoutCount + 1));

TEST(ShippedLevels, StartEmptyAndGrowIntoDifferentStructures) {
    GameState state;
    // The clock stays off here, so the fake host's drawing leaves the cells as they were loaded.
    FakeHost host{state, std::filesystem::path(QK_SHIPPED_LEVEL_FILE).parent_path()};
    std::vector<Playfield> layouts;
    for (std::int32_t level = 1; level <= LayoutCount; ++level) {
        ASSERT_TRUE(LoadLevel(state, host, level));
        layouts.push_back(state.Board);
    }
    EXPECT_EQ(CountBlocks(layouts.front()), 0) << "level 1 is empty";
    for (std::size_t i = 1; i < layouts.size(); ++i) {
        EXPECT_GT(CountBlocks(layouts[i]), 0) << "level " << i + 1;
        // Comparing only with earlier layouts meets each pair once and never a layout with itself.
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(layouts[i], layouts[j]) << "levels " << j + 1 << " and " << i + 1;
        }
    }
    // Measured against level 2, because level 1 is empty and twice nothing would prove little.
    EXPECT_GT(CountBlocks(layouts.back()), 2 * CountBlocks(layouts[1])) << "the last level is the most built-up";
}

}  // namespace
