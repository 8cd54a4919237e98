// Rules that are about order: what the landing tests before it closes rows,
// what is shown before it is counted, which number a level message names,
// and what a start that cannot load its first level leaves behind.

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Control.h"
#include "engine/Tick.h"
#include "tests/engine/TestSupport.h"

namespace {

using Calls = std::vector<std::string>;

constexpr PieceKind Line = 1;
constexpr PieceKind Square = 4;

// A running game at the start pace.
class RuleOrder : public ::testing::Test {
protected:
    void SetUp() override {
        host.TimerOn = true;
        host.IntervalMs = 700;
    }

    // The spawn cells of a kind, as the generator makes them.
    static FallingPiece SpawnOf(PieceKind kind) {
        GameState spawned;
        PutPiece(spawned, kind);
        return spawned.CurrentPiece;
    }

    // A square resting on the floor in columns 9 and 10, the piece that lands
    // at the next tick, and the kind that comes into play after it.
    void LandASquareOnTheFloor(PieceKind coming) {
        PutPiece(state, Square, 5, 16);
        state.NextKind = coming;
    }

    GameState state;
    TempFolder folder;
    FakeHost host{state, folder.Path};
};

struct SpawnCellCase {
    PieceKind Kind;
    int Cell;
    friend std::ostream& operator<<(std::ostream& out, const SpawnCellCase& c) {
        return out << "kind " << int{c.Kind} << ", cell " << c.Cell + 1;
    }
};

constexpr std::array<SpawnCellCase, 28> EverySpawnCell = [] {
    std::array<SpawnCellCase, 28> cases{};
    for (int kind = 0; kind < 7; ++kind) {
        for (int cell = 0; cell < 4; ++cell) {
            cases[static_cast<std::size_t>(kind * 4 + cell)] = {static_cast<PieceKind>(kind), cell};
        }
    }
    return cases;
}();

class SpawnTest : public RuleOrder, public ::testing::WithParamInterface<SpawnCellCase> {};

TEST_P(SpawnTest, EndsTheGameWhenAnyOneOfTheFourCellsIsTaken) {
    LandASquareOnTheFloor(GetParam().Kind);
    const PieceCell taken = SpawnOf(GetParam().Kind)[static_cast<std::size_t>(GetParam().Cell)];
    state.Board.At(taken.Column, taken.Row) = '9';

    Timer1Timer(state, host);

    EXPECT_EQ(host.CountOf("EndGame"), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryKindAndCell, SpawnTest, ::testing::ValuesIn(EverySpawnCell));

// The new piece in play is tested, not the new next piece: every cell of the
// top four rows is taken but the four of the piece coming into play.
TEST_F(RuleOrder, SpawnTestLooksAtThePieceComingIntoPlayNotTheNextOne) {
    LandASquareOnTheFloor(Line);
    const FallingPiece line = SpawnOf(Line);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < BoardColumns; ++column) {
            state.Board.At(column, row) = '9';
        }
    }
    for (const PieceCell& cell : line) {
        state.Board.At(cell.Column, cell.Row) = EmptyCell;
    }

    Timer1Timer(state, host);

    ASSERT_LT(state.NextKind, DynamiteKind) << "a bomb's one cell lies in every spawn place and shows nothing";
    EXPECT_EQ(host.CountOf("EndGame"), 0);
}

// The line's fourth cell lies in row 3, which the landing square completes;
// closing that row first would pull the empty row 2 down over the cell.
TEST_F(RuleOrder, SpawnTestComesBeforeTheCompletedRowsClose) {
    for (int column = 0; column < 9; ++column) {
        state.Board.At(column, 3) = '9';
    }
    state.Board.At(9, 4) = '9';
    state.Board.At(10, 4) = '9';
    PutPiece(state, Square, 5, 2);  // rows 2 and 3, columns 9 and 10, resting on row 4
    state.NextKind = Line;

    Timer1Timer(state, host);

    EXPECT_EQ(host.CountOf("EndGame"), 1);
    EXPECT_EQ(state.Lines, 1) << "the row is still cleared after the end";
}

// Written before the rows close, the new piece would fall with them: shown in
// the gap frame, and standing one row lower in the board than in CurrentPiece.
TEST_F(RuleOrder, NewPieceIsWrittenOnlyAfterTheRowsHaveClosed) {
    state.Board = BoardFromRows({"999999999.."});
    LandASquareOnTheFloor(Square);

    Timer1Timer(state, host);

    ASSERT_EQ(host.Frames.size(), 1u);
    EXPECT_EQ(RowText(host.Frames[0].Board, 0), "...........") << "the gap frame shows no new piece";
    EXPECT_EQ(RowText(host.Frames[0].Board, 1), "...........");
    EXPECT_EQ(RowText(state.Board, 0), "....44.....");
    EXPECT_EQ(RowText(state.Board, 1), "....44.....");
    EXPECT_EQ(RowText(state.Board, 2), "...........");
    EXPECT_EQ(RowText(state.Board, 17), ".........44");
}

TEST_F(RuleOrder, EmptiedRowsAreShownBeforeRowsAndPointsAreCounted) {
    state.Board = BoardFromRows({"99999999999", "99999999999"});
    state.Lines = 7;
    state.Score = 50;

    ClearFullRows(state, host);

    ASSERT_EQ(host.Calls, (Calls{"DrawPlayfield", "Wait 200"}));
    EXPECT_EQ(RowText(host.Frames[0].Board, 17), "...........");
    EXPECT_EQ(host.Frames[0].Lines, 7);
    EXPECT_EQ(host.Frames[0].Score, 50);
    EXPECT_EQ(state.Lines, 9);
    EXPECT_EQ(state.Score, 350);
}

// The blocks count as destroyed when the blast empties them, so every frame
// of the explosion already shows the points.
TEST_F(RuleOrder, BombPointsAreCountedBeforeTheFirstFrame) {
    state.Board = BoardFromRows({"....999...."});
    PutPiece(state, BombKind, 0, 16);  // on top of the middle block
    state.Score = 10;

    Timer1Timer(state, host);

    ASSERT_EQ(host.Frames.size(), 6u);
    for (const Frame& frame : host.Frames) {
        EXPECT_EQ(frame.Score, 10 + 4 * 30);
    }
}

struct LevelChangeCase {
    const char* Name;
    bool FileHasLayoutOne;
    friend std::ostream& operator<<(std::ostream& out, const LevelChangeCase& c) { return out << c.Name; }
};

class LevelChange : public RuleOrder, public ::testing::WithParamInterface<LevelChangeCase> {};

// Level 27 uses layout 1; banner and message must say 27.
TEST_P(LevelChange, FromTwentySixNamesLevelTwentySevenNotItsLayout) {
    folder.Write("level.dat", LevelFileLines(26, {"6.........6"}) +
                                  (GetParam().FileHasLayoutOne ? LevelFileLines(1, {"1.........1"}) : ""));
    state.WithLevels = true;
    state.Level = 26;
    state.Lines = 250;
    state.LinesAtLastChange = 240;

    Timer1Timer(state, host);

    EXPECT_EQ(state.Level, 27);
    if (GetParam().FileHasLayoutOne) {
        ASSERT_EQ(host.Frames.size(), 1u);
        EXPECT_TRUE(host.Frames[0].LevelBanner);
        EXPECT_EQ(host.Frames[0].Level, 27);
        EXPECT_EQ(host.Frames[0].Board, BoardFromRows({"1.........1"}));
    } else {
        EXPECT_EQ(host.Messages, std::vector<std::string>{"Fehler beim laden von Level 27"});
    }
}

INSTANTIATE_TEST_SUITE_P(LoadedOrNot, LevelChange,
                         ::testing::Values(LevelChangeCase{"Loaded", true}, LevelChangeCase{"Missing", false}));

// Level 1 is set and the pause is over before the file is read; nothing of
// the old game is reset, because the counters are reset only once the pieces
// of the new game exist.
TEST_F(RuleOrder, AFailedFirstLevelKeepsTheOldCountersAndAKeyStillPlacesAndDraws) {
    PutPiece(state, Square, 0, 5);
    host.TimerOn = false;
    state.Paused = true;
    state.Level = 4;
    state.Score = 1234;
    state.Lines = 37;
    state.LinesAtLastChange = 30;
    state.Ticks = 99;
    const FallingPiece piece = state.CurrentPiece;

    StartNewGame(state, host);

    EXPECT_EQ(host.Messages, std::vector<std::string>{"Fehler beim laden von Level 1"});
    EXPECT_EQ(state.Level, 1);
    EXPECT_FALSE(state.Paused);
    EXPECT_FALSE(host.TimerOn);
    EXPECT_EQ(state.Score, 1234);
    EXPECT_EQ(state.Lines, 37);
    EXPECT_EQ(state.LinesAtLastChange, 30);
    EXPECT_EQ(state.Ticks, 99);
    EXPECT_EQ(state.CurrentPiece, piece);

    ClearBoard(state);
    host.Calls.clear();
    FormKeyDown(state, host, Key::Left);

    EXPECT_EQ(host.Calls, Calls{"DrawPlayfield"});
    EXPECT_EQ(RowText(state.Board, 5), "...44......");
    EXPECT_EQ(RowText(state.Board, 6), "...44......");
}

// A key that ends a pause does nothing else, but the piece is still written
// where it stands and the board drawn.
TEST_F(RuleOrder, AResumingKeyWritesThePieceAndDraws) {
    PutPiece(state, Square, 0, 5);
    FormKeyDown(state, host, Key::P);
    ClearBoard(state);
    host.Calls.clear();

    FormKeyDown(state, host, Key::Left);

    EXPECT_TRUE(host.TimerOn);
    EXPECT_EQ(host.Calls, Calls{"DrawPlayfield"});
    EXPECT_EQ(RowText(host.Frames.back().Board, 5), "....44.....");
    EXPECT_EQ(RowText(state.Board, 6), "....44.....");
}

}  // namespace
