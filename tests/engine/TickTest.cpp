/*
 * Calls Timer1Timer and ClearFullRows directly, one call per clock tick, then checks what they
 * leave in the GameState and what they asked of the FakeHost. Tests prepare the state first and
 * assign a whole board before PutPiece, since the assignment would wipe out a piece already
 * written. Together the expectations fix the order within a tick: an open dialog stops everything,
 * a due speed-up or level change replaces the fall step, and otherwise the piece falls or lands.
 * On landing, a bomb goes off before full rows are looked for. Two parameterised suites take their
 * cases from constexpr tables.
 */
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Tick.h"
#include "tests/engine/TestSupport.h"

namespace {

// A running game at the start pace.
class Tick : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts as true so that a test expecting the clock to be stopped sees a real change.
        host.TimerOn = true;
        host.IntervalMs = 700;
    }

    GameState state;
    TempFolder folder;
    // Must stay below state and folder: members are initialised in declaration order, and the host
    // is built from both.
    FakeHost host{state, folder.Path};
};

TEST_F(Tick, FallStepMovesThePieceOneRowDownAndDrawsIt) {
    // The square spawns in columns 4 and 5 of rows 0 and 1, so one fall step puts it in rows 1 and
    // 2.
    PutPiece(state, 4);

    Timer1Timer(state, host);

    EXPECT_EQ(state.Ticks, 1);
    EXPECT_EQ(RowText(state.Board, 0), "...........");
    EXPECT_EQ(RowText(state.Board, 1), "....44.....");
    EXPECT_EQ(RowText(state.Board, 2), "....44.....");
    // Compares the whole call list, so a second draw or a stray wait would fail as well.
    ASSERT_EQ(host.Calls, std::vector<std::string>{"DrawPlayfield"});
    // The recorded frame equals the final board, so the draw has to come after the piece is
    // written to its new row.
    EXPECT_EQ(host.Frames.back().Board, state.Board);
}

TEST_F(Tick, LandingBringsTheNextPieceIntoPlayWithoutDrawing) {
    PutPiece(state, 1, -5, 14);  // vertical line in column 0, resting on the floor
    state.NextKind = 4;

    Timer1Timer(state, host);

    EXPECT_EQ(state.Ticks, 1);
    for (int row = 14; row <= 17; ++row) {
        EXPECT_EQ(state.Board.At(0, row), '1') << "the landed piece stays";
    }
    EXPECT_EQ(state.CurrentKind, 4);
    EXPECT_NE(state.NextKind, 4);
    // Builds the spawn cells of whatever kind was drawn in a separate state, so the comparison
    // does not depend on which kind that is.
    GameState expectedNext;
    PutPiece(expectedNext, state.NextKind);
    EXPECT_EQ(state.NextPiece, expectedNext.CurrentPiece);
    EXPECT_TRUE(host.Calls.empty());
    // Written at once, though first drawn by the next tick or key.
    EXPECT_EQ(RowText(state.Board, 0), "....44.....");
    EXPECT_EQ(RowText(state.Board, 1), "....44.....");
}

TEST_F(Tick, APieceWhoseFirstStepIsBlockedStillLeavesItsBlocks) {
    PutPiece(state, 1, -5, 14);
    state.Board.At(4, 2) = '9';
    state.Board.At(5, 2) = '9';
    state.NextKind = 4;  // the square comes in right on top of the two blocks

    // The first tick lands the line and writes the square into rows 0 and 1. The second finds
    // columns 4 and 5 of row 2 taken, so the square lands where it came in.
    Timer1Timer(state, host);
    Timer1Timer(state, host);

    EXPECT_EQ(RowText(state.Board, 0), "....44.....");
    EXPECT_EQ(RowText(state.Board, 1), "....44.....");
    EXPECT_EQ(host.CountOf("EndGame"), 1) << "whatever comes next finds its spawn cells taken";
}

TEST_F(Tick, GameOverCallsEndGameOnceAndStillClearsTheRows) {
    state.Board = BoardFromRows({".9999999999"});
    // These four blocks are exactly the T's spawn cells: columns 4 to 6 of row 0 and column 5 of
    // row 1.
    state.Board.At(4, 0) = '9';
    state.Board.At(5, 0) = '9';
    state.Board.At(6, 0) = '9';
    state.Board.At(5, 1) = '9';
    state.NextKind = 0;          // all four spawn cells of the T are taken
    PutPiece(state, 1, -5, 14);  // a line that completes row 17 when it lands

    Timer1Timer(state, host);

    EXPECT_EQ(host.CountOf("EndGame"), 1);
    EXPECT_FALSE(host.TimerOn);
    EXPECT_EQ(state.Lines, 1) << "the rows are cleared after the game has ended";
    EXPECT_EQ(state.Score, 100);
    EXPECT_EQ(RowText(state.Board, 0), "...........") << "the new piece is not written in after the end";
    // The four blocks from rows 0 and 1 now stand one row lower, because removing row 17 moved
    // everything above it down.
    EXPECT_EQ(RowText(state.Board, 1), "....999....");
    EXPECT_EQ(RowText(state.Board, 2), ".....9.....");
}

TEST_F(Tick, DoesNothingWhileADialogIsOpen) {
    PutPiece(state, 0, 0, 4);
    state.Lines = 5;  // a speed-up would be due
    state.DialogOpen = true;
    // A full copy taken before the ticks; the piece has room to fall, so a tick that got past the
    // dialog check would show up against it.
    const GameState before = state;

    for (int tick = 0; tick < 10; ++tick) {
        Timer1Timer(state, host);
    }

    EXPECT_EQ(state.Ticks, before.Ticks);
    EXPECT_EQ(state.Board, before.Board);
    EXPECT_EQ(state.CurrentPiece, before.CurrentPiece);
    EXPECT_EQ(state.LinesAtLastChange, before.LinesAtLastChange);
    EXPECT_EQ(host.IntervalMs, 700);
    EXPECT_TRUE(host.Calls.empty());
}

// One tick with the pace expected after it. What counts is Lines minus LinesAtLastChange: five
// rows are due without levels, ten with them. FallStep is false when the tick is used up by the
// change, so the piece stays where it is.
struct PaceCase {
    bool WithLevels;
    std::int32_t Lines;
    std::int32_t LinesAtLastChange;
    int IntervalBefore;
    int IntervalAfter;
    bool LevelChanges;
    bool FallStep;
    // GoogleTest prints the parameter through this operator, so a failing case is named by its
    // numbers in words.
    friend std::ostream& operator<<(std::ostream& out, const PaceCase& p) {
        return out << (p.WithLevels ? "with" : "without") << " levels, " << p.Lines - p.LinesAtLastChange
                   << " rows since the last change, at " << p.IntervalBefore << " ms";
    }
};

// A step takes 25 ms off, down to 100: with 13 rows and the last change at 3, ten are due and 450
// becomes 425. At 100 ms the two modes differ: without levels the tick is an ordinary fall step,
// while with levels the level still changes and uses up the tick.
constexpr std::array<PaceCase, 12> PaceCases{{
    {false, 5, 0, 700, 675, false, false},
    {false, 9, 4, 700, 675, false, false},
    {false, 12, 0, 700, 675, false, false},  // one step per tick, whatever the surplus
    {false, 4, 0, 700, 700, false, true},
    {false, 5, 0, 125, 100, false, false},
    {false, 5, 0, 100, 100, false, true},    // at the fastest pace rows change nothing
    {false, 10, 0, 700, 675, false, false},  // without levels no level change
    {true, 5, 0, 700, 700, false, true},     // with levels no speed-up by rows
    {true, 9, 0, 700, 700, false, true},
    {true, 10, 0, 700, 675, true, false},
    {true, 13, 3, 450, 425, true, false},
    {true, 14, 0, 100, 100, true, false},
}};

// Tick already derives from testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class PaceTick : public Tick, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(PaceTick, SpeedsUpOrChangesTheLevelInsteadOfAFallStep) {
    const PaceCase& pace = GetParam();
    // Holds layout 2 alone, which is the one a change from level 1 asks for.
    folder.Write("level.dat", LevelFileLines(2, {"9.........9"}));
    state.WithLevels = pace.WithLevels;
    state.Level = pace.WithLevels ? 1 : 0;
    state.Lines = pace.Lines;
    state.LinesAtLastChange = pace.LinesAtLastChange;
    host.IntervalMs = pace.IntervalBefore;
    // Four rows below the spawn cells, so the T covers part of row 4; the level cases check that
    // this row is empty in the new board.
    PutPiece(state, 0, 0, 4);
    const FallingPiece piece = state.CurrentPiece;

    Timer1Timer(state, host);

    EXPECT_EQ(host.IntervalMs, pace.IntervalAfter);
    EXPECT_EQ(state.Ticks, pace.FallStep ? 1 : 0);
    EXPECT_EQ(state.CurrentPiece[0].Row, piece[0].Row + (pace.FallStep ? 1 : 0));
    // A change sets the mark to the current row count and drops any surplus: with 12 rows since 0
    // the mark becomes 12, not 5, so the next speed-up needs five more rows.
    EXPECT_EQ(state.LinesAtLastChange, pace.FallStep ? pace.LinesAtLastChange : pace.Lines);
    if (pace.LevelChanges) {
        EXPECT_EQ(state.Level, 2);
        EXPECT_EQ(RowText(state.Board, 17), "9.........9");
        EXPECT_EQ(RowText(state.Board, 4), "...........") << "the piece is not in the new board until it moves";
    } else if (pace.WithLevels) {
        EXPECT_EQ(state.Level, 1);
    }
    EXPECT_TRUE(host.TimerOn);
}

INSTANTIATE_TEST_SUITE_P(Pace, PaceTick, ::testing::ValuesIn(PaceCases));

TEST_F(Tick, TheTenthRowInATickChangesTheLevelAtTheNextTick) {
    folder.Write("level.dat", LevelFileLines(2, {}));
    state.WithLevels = true;
    state.Level = 1;
    state.Lines = 9;
    state.Board = BoardFromRows({".9999999999"});
    // The line fills column 0 of row 17, the one gap in that row, and so brings Lines from 9 to
    // 10.
    PutPiece(state, 1, -5, 14);

    Timer1Timer(state, host);  // lands and completes the tenth row
    // Stops here on failure, since the second tick shows nothing unless ten rows have been
    // counted.
    ASSERT_EQ(state.Lines, 10);
    EXPECT_EQ(state.Level, 1);
    EXPECT_EQ(state.Ticks, 1);

    Timer1Timer(state, host);
    EXPECT_EQ(state.Level, 2);
    EXPECT_EQ(state.Ticks, 1) << "a level change is no fall step";
    EXPECT_EQ(state.LinesAtLastChange, 10);
}

TEST_F(Tick, AFailedLevelChangeStopsTheClockWithoutEndingTheGame) {
    state.WithLevels = true;
    state.Level = 3;
    state.Lines = 30;
    state.LinesAtLastChange = 20;
    state.Board = BoardFromRows({"99.99.99.99"});
    const Playfield board = state.Board;  // the folder has no level.dat

    Timer1Timer(state, host);

    // The level number goes up even though loading fails, and the message names the new number.
    // The row mark, the interval and the board keep their old values.
    EXPECT_EQ(state.Level, 4);
    EXPECT_FALSE(host.TimerOn);
    EXPECT_EQ(host.Messages, std::vector<std::string>{"Fehler beim laden von Level 4"});
    EXPECT_EQ(host.CountOf("EndGame"), 0);
    EXPECT_FALSE(state.GameOver);
    EXPECT_EQ(state.Board, board);
    EXPECT_EQ(state.LinesAtLastChange, 20);
    EXPECT_EQ(host.IntervalMs, 700);
}

TEST_F(Tick, ABombInTheLastGapOfARowKeepsTheRowFromBeingFull) {
    state.Board = BoardFromRows({"999.9999999"});
    // The bomb spawns in column 5 of row 0; the shift puts it in column 3 of row 17, the only gap.
    PutPiece(state, 8, -2, 17);

    Timer1Timer(state, host);

    // The explosion empties columns 2 to 4 before the row is tested, so a row that the bomb had
    // filled for a moment is not counted.
    EXPECT_EQ(state.Lines, 0);
    EXPECT_EQ(state.Score, 3 * 30) << "the bomb itself and its two neighbours in the row";
    EXPECT_EQ(RowText(state.Board, 17), "99...999999");
}

TEST_F(Tick, ABombAloneOnTheFloorDestroysOnlyItselfInSixFrames) {
    PutPiece(state, 8, 0, 17);

    Timer1Timer(state, host);
    ASSERT_EQ(state.Ticks, 1);

    EXPECT_EQ(state.Score, 30);
    // Must be an ASSERT: the loop below indexes six frames and would read past the end of a
    // shorter list.
    ASSERT_EQ(host.Frames.size(), 6u);
    for (std::size_t frame = 0; frame < 6; ++frame) {
        // The cell runs through the letters J to O, one per frame: frame 0 shows J and frame 5
        // shows O.
        EXPECT_EQ(host.Frames[frame].Board.At(5, 17), static_cast<char>('J' + frame));
    }
    EXPECT_EQ(host.Waits, std::vector<int>(6, 90));
    EXPECT_EQ(state.Board.At(5, 17), EmptyCell);
}

// ClearFullRows on its own.
class ClearRows : public Tick {};

TEST_F(ClearRows, OneFullRowShowsAsAGapAndThenTheRowsAboveMoveDown) {
    state.Board = BoardFromRows({
        "1..........",
        "22.........",
        "99999999999",
    });

    ClearFullRows(state, host);

    // The one draw comes after the full row is emptied but before the rows above move, so the
    // recorded frame still has the 22 in row 16.
    ASSERT_EQ(host.Calls, (std::vector<std::string>{"DrawPlayfield", "Wait 200"}));
    const Playfield& shown = host.Frames[0].Board;
    EXPECT_EQ(RowText(shown, 17), "...........");
    EXPECT_EQ(RowText(shown, 16), "22.........");
    EXPECT_EQ(RowText(state.Board, 17), "22.........");
    EXPECT_EQ(RowText(state.Board, 16), "1..........");
    EXPECT_EQ(CountBlocks(state.Board), 3);
    EXPECT_EQ(state.Lines, 1);
    EXPECT_EQ(state.Score, 100);
}

TEST_F(ClearRows, RowsSixteenAndSeventeenTakeRowsFourteenAndFifteen) {
    state.Board = BoardFromRows({
        "3..........",
        "44.........",
        "55555555555",
        "66666666666",
    });

    ClearFullRows(state, host);

    // Both rows move down by two, the number of rows removed below them: 15 goes to 17 and 14 to
    // 16.
    EXPECT_EQ(RowText(state.Board, 17), "44.........");
    EXPECT_EQ(RowText(state.Board, 16), "3..........");
    EXPECT_EQ(CountBlocks(state.Board), 3);
    EXPECT_EQ(state.Lines, 2);
    EXPECT_EQ(state.Score, PointsForRows[2]);
}

TEST_F(ClearRows, GapsApartAreClosedFromTheTopDown) {
    state.Board = BoardFromRows({
        "1..........",
        "99999999999",
        "2.2........",
        "99999999999",
    });

    // Rows 15 and 17 are full. Closing 15 first moves the 1 from row 14 to 15; closing 17 then
    // moves 2.2 to row 17 and the 1 to row 16. Starting at the bottom would shift the upper gap to
    // row 16, away from its noted row number.
    ClearFullRows(state, host);

    EXPECT_EQ(RowText(state.Board, 17), "2.2........");
    EXPECT_EQ(RowText(state.Board, 16), "1..........");
    EXPECT_EQ(CountBlocks(state.Board), 3);
}

TEST_F(ClearRows, TheTopRowIsNotDoubledWhenItHoldsBlocks) {
    state.Board = BoardFromRows({"99999999999", "99999999999"});
    // Two gaps carry this block from row 0 to row 2. Row 0 has nothing above it to copy, so it
    // must be emptied at each shift or the block would be left behind as a duplicate.
    state.Board.At(0, 0) = '5';

    ClearFullRows(state, host);

    EXPECT_EQ(RowText(state.Board, 0), "...........");
    EXPECT_EQ(RowText(state.Board, 1), "...........");
    EXPECT_EQ(RowText(state.Board, 2), "5..........");
    EXPECT_EQ(CountBlocks(state.Board), 1);
}

TEST_F(ClearRows, ExplosionFramesAndBombsCountAsOccupied) {
    // A row is full when no cell is EmptyCell; the codes in it may be mixed.
    state.Board = BoardFromRows({"J7O89999999"});

    ClearFullRows(state, host);

    EXPECT_EQ(state.Lines, 1);
    EXPECT_EQ(CountBlocks(state.Board), 0);
}

TEST_F(ClearRows, NoFullRowChangesNothingAndDrawsNothing) {
    // Ten of eleven cells are filled in both rows, with the gap at the right edge in one and at
    // the left in the other, so a scan that skips an edge column fails.
    state.Board = BoardFromRows({"9999999999.", ".9999999999"});
    const Playfield before = state.Board;

    ClearFullRows(state, host);

    EXPECT_EQ(state.Board, before);
    EXPECT_EQ(state.Lines, 0);
    EXPECT_EQ(state.Score, 0);
    EXPECT_TRUE(host.Calls.empty());
}

struct RowsAndPoints {
    int Rows;
    std::int32_t Points;
    friend std::ostream& operator<<(std::ostream& out, const RowsAndPoints& r) { return out << r.Rows << " rows"; }
};

// One to four rows score the rules' table, whose numbers the help page's
// test compares with the page; five rows or more score nothing.
constexpr std::array<RowsAndPoints, 6> PointsTable{
    {{1, PointsForRows[1]}, {2, PointsForRows[2]}, {3, PointsForRows[3]}, {4, PointsForRows[4]}, {5, 0}, {6, 0}}};

class ClearRowsScore : public Tick, public ::testing::WithParamInterface<RowsAndPoints> {};

TEST_P(ClearRowsScore, AddsThePointsForTheRowsRemovedAtOnce) {
    const RowsAndPoints& entry = GetParam();
    // Fills the lowest rows without a gap: for three rows, rows 15 to 17.
    for (int row = BoardRows - entry.Rows; row < BoardRows; ++row) {
        for (int column = 0; column < BoardColumns; ++column) {
            state.Board.At(column, row) = '9';
        }
    }
    // Non-zero starting values show that rows and points are added, not assigned: one row gives 8
    // and 150, while five rows give 12 and leave the score at 50.
    state.Lines = 7;
    state.Score = 50;

    ClearFullRows(state, host);

    EXPECT_EQ(state.Lines, 7 + entry.Rows);
    EXPECT_EQ(state.Score, 50 + entry.Points);
    EXPECT_EQ(CountBlocks(state.Board), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ClearRowsScore, ::testing::ValuesIn(PointsTable));

}  // namespace
