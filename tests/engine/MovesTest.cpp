/*
 * Pins down how the falling piece is tested for room, moved and turned on the board. A small table
 * of cases drives each parameterised test, and a helper puts a piece both into CurrentPiece and
 * into the board before the call under test. Moving empties the old cells without writing the new
 * ones, so tests that go on from there call PlacePiece to bring board and piece back into step.
 * Refused moves and turns are compared with a copy of the state taken beforehand.
 */
#include <algorithm>
#include <array>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Moves.h"
#include "tests/engine/TestSupport.h"

namespace {

// A game state with a piece of the given kind shifted from its spawn cells
// and written into an otherwise empty board.
GameState WithPiece(PieceKind kind, int columns = 0, int rows = 0) {
    GameState state;
    PutPiece(state, kind, columns, rows);
    return state;
}

// The other three cells keep the defaults of PieceCell, so the answer hangs on this one cell only
// as long as CanPlace passes over them.
FallingPiece OneCellPiece(int column, int row) {
    FallingPiece piece{};
    piece[0] = PieceCell{column, row, '8'};
    return piece;
}

struct CellCase {
    int Column;
    int Row;
    bool Free;
    friend std::ostream& operator<<(std::ostream& out, const CellCase& c) {
        return out << "(" << c.Column << ", " << c.Row << ")";
    }
};

// Columns run from 0 to 10 and rows from 0 to 17. Every outside case breaks just one of the four
// limits, so a wrong bound on one side cannot hide behind another. Row -1 counts as outside too:
// there is no free space above the board.
constexpr std::array<CellCase, 12> EdgeCells{{
    {0, 0, true},
    {10, 0, true},
    {0, 17, true},
    {10, 17, true},
    {-1, 0, false},
    {11, 0, false},
    {0, -1, false},
    {10, -1, false},
    {0, 18, false},
    {10, 18, false},
    {-1, 17, false},
    {11, 17, false},
}};

class CanPlaceAtEdges : public ::testing::TestWithParam<CellCase> {};

TEST_P(CanPlaceAtEdges, OnlyCellsOfTheBoardAreFree) {
    const CellCase& cell = GetParam();
    const GameState state;
    EXPECT_EQ(CanPlace(state, OneCellPiece(cell.Column, cell.Row)), cell.Free);
}

INSTANTIATE_TEST_SUITE_P(Corners, CanPlaceAtEdges, ::testing::ValuesIn(EdgeCells));

TEST(CanPlace, ABlockIsFreeOnlyWhereThePieceInPlayCoversIt) {
    GameState state = WithPiece(4, 0, 5);  // square on (4..5, 5..6), written in the board
    // The square fills (4..5, 5..6). One row down, its upper half lies on its own blocks in row 6,
    // which must not count as obstacles. One column further left it covers (3..4, 6..7), and (3,
    // 6) holds a block that is not its own.
    state.Board.At(3, 6) = '9';
    FallingPiece onItself = state.CurrentPiece;
    for (PieceCell& cell : onItself) {
        cell.Row += 1;  // half of it lies on its own blocks
    }
    EXPECT_TRUE(CanPlace(state, onItself));
    for (PieceCell& cell : onItself) {
        cell.Column -= 1;  // now one cell lies on the '9'
    }
    EXPECT_FALSE(CanPlace(state, onItself));
}

TEST(CanPlace, BlankCellsAreNotExamined) {
    GameState state;
    state.Board.At(0, 0) = '9';
    FallingPiece piece = OneCellPiece(3, 3);
    piece[1] = PieceCell{0, 0, EmptyCell};    // on a block
    piece[2] = PieceCell{-1, -1, EmptyCell};  // off the board
    EXPECT_TRUE(CanPlace(state, piece));
}

struct EdgeMove {
    PieceKind Kind;
    int Columns;
    int Rows;
    Direction Towards;
    bool Moves;
    friend std::ostream& operator<<(std::ostream& out, const EdgeMove& m) {
        // Indexed by the numeric value of Direction, so the names must stand in the order of that
        // enum.
        constexpr std::array<const char*, 3> names{"down", "left", "right"};
        return out << "kind " << int{m.Kind} << " shifted (" << m.Columns << ", " << m.Rows << ") "
                   << names[static_cast<std::size_t>(m.Towards)];
    }
};

// The shifts count from the spawn cells. The T spawns in columns 4 to 6, so -4 brings it to column
// 0 and -3 leaves one column to move into; its stem spawns in row 1, so 16 rows down is row 17.
// The line spawns in rows 0 to 3 and reaches row 17 after 14.
constexpr std::array<EdgeMove, 10> EdgeMoves{{
    {0, -4, 0, Direction::Left, false},   // T touching the left edge
    {0, -3, 0, Direction::Left, true},
    {0, 4, 0, Direction::Right, false},   // T touching the right edge
    {0, 3, 0, Direction::Right, true},
    {0, 0, 16, Direction::Down, false},   // stem in row 17
    {0, 0, 15, Direction::Down, true},
    {1, 0, 14, Direction::Down, false},   // vertical line ending in row 17
    {1, 5, 0, Direction::Right, false},
    {8, -5, 17, Direction::Left, false},  // bomb in the bottom left corner
    {8, -5, 17, Direction::Right, true},
}};

class MoveAtEdges : public ::testing::TestWithParam<EdgeMove> {};

TEST_P(MoveAtEdges, IsBlockedOnlyByTheEdge) {
    const EdgeMove& move = GetParam();
    GameState state = WithPiece(move.Kind, move.Columns, move.Rows);
    const GameState before = state;

    const bool moved = MovePiece(state, move.Towards);

    EXPECT_EQ(moved, move.Moves);
    // The board is compared as well as the piece, because a successful move empties the old cells:
    // emptying them before the room is tested would leave a hole after a refused move.
    if (!moved) {
        EXPECT_EQ(state.CurrentPiece, before.CurrentPiece);
        EXPECT_EQ(state.Board, before.Board);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEdge, MoveAtEdges, ::testing::ValuesIn(EdgeMoves));

TEST(MovePiece, EmptiesTheOldCellsAndLeavesTheNewOnesForPlacePiece) {
    GameState state = WithPiece(1, 0, 2);  // vertical line in column 5, rows 2 to 5
    state.Board.At(5, 2) = '9';            // whatever the old cells hold is emptied

    ASSERT_TRUE(MovePiece(state, Direction::Down));

    // Row 6 is the new bottom cell and rows 2 to 5 are the old ones. Between MovePiece and
    // PlacePiece the board shows nothing of the piece.
    for (int row = 2; row <= 6; ++row) {
        EXPECT_EQ(state.Board.At(5, row), EmptyCell) << "row " << row;
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(state.CurrentPiece[static_cast<std::size_t>(i)], (PieceCell{5, 3 + i, '1'}));
    }
    PlacePiece(state);
    for (int row = 3; row <= 6; ++row) {
        EXPECT_EQ(state.Board.At(5, row), '1') << "row " << row;
    }
}

struct Shift {
    int Columns;
    int Rows;
};

// Shifts are relative to where cells 1 to 4 stood just before this turn, not to the spawn cells,
// and From and To are values of Rotation.
struct TurnRow {
    PieceKind Kind;
    int From;
    std::array<Shift, 4> Shifts;
    int To;
    friend std::ostream& operator<<(std::ostream& out, const TurnRow& t) {
        return out << "kind " << int{t.Kind} << " from " << t.From << " to " << t.To;
    }
};

// Kinds 4, 7 and 8 have no rows because they do not turn. For the T only the cell that fills the
// gap moves: standing at (4, 8), (5, 8), (6, 8), (5, 9), its first turn takes cell 1 to (5, 7) and
// leaves the rest. The row from rotation 3 moves three cells, so that each numbered cell is back
// on its first place.
constexpr std::array<TurnRow, 18> TurningRows{{
    {0, 0, {{{+1, -1}, {0, 0}, {0, 0}, {0, 0}}}, 1},
    {0, 1, {{{0, 0}, {0, 0}, {0, 0}, {-1, -1}}}, 2},
    {0, 2, {{{0, 0}, {0, 0}, {-1, +1}, {0, 0}}}, 3},
    {0, 3, {{{-1, +1}, {0, 0}, {+1, -1}, {+1, +1}}}, 0},
    {1, 0, {{{-1, +1}, {0, 0}, {+1, -1}, {+2, -2}}}, 1},
    {1, 1, {{{+1, -1}, {0, 0}, {-1, +1}, {-2, +2}}}, 0},
    {2, 0, {{{-1, +1}, {-2, 0}, {0, 0}, {+1, -1}}}, 1},
    {2, 1, {{{+1, +1}, {0, +2}, {0, 0}, {-1, -1}}}, 2},
    {2, 2, {{{+1, -1}, {+2, 0}, {0, 0}, {-1, +1}}}, 3},
    {2, 3, {{{-1, -1}, {0, -2}, {0, 0}, {+1, +1}}}, 0},
    {3, 0, {{{0, +2}, {-1, +1}, {0, 0}, {+1, -1}}}, 1},
    {3, 1, {{{+2, 0}, {+1, +1}, {0, 0}, {-1, -1}}}, 2},
    {3, 2, {{{0, -2}, {+1, -1}, {0, 0}, {-1, +1}}}, 3},
    {3, 3, {{{-2, 0}, {-1, -1}, {0, 0}, {+1, +1}}}, 0},
    {5, 0, {{{0, +2}, {-1, +1}, {0, 0}, {-1, -1}}}, 1},
    {5, 1, {{{0, -2}, {+1, -1}, {0, 0}, {+1, +1}}}, 0},
    {6, 0, {{{-1, +1}, {-2, 0}, {0, 0}, {+1, +1}}}, 1},
    {6, 1, {{{+1, -1}, {+2, 0}, {0, 0}, {-1, -1}}}, 0},
}};

// Writing the piece back after the turn lets the next turn start from a board that agrees with
// CurrentPiece.
void TurnAndPlace(GameState& state) {
    RotatePiece(state);
    PlacePiece(state);
}

class TurningTable : public ::testing::TestWithParam<TurnRow> {};

TEST_P(TurningTable, MovesTheListedCellsAndSetsTheNewRotation) {
    const TurnRow& turn = GetParam();
    GameState state = WithPiece(turn.Kind, 0, 8);  // in the open middle of the board
    // The starting rotation is reached by real turns, since setting Rotation alone would leave the
    // cells in their spawn shape. If one of these turns fails, the assertion below stops the case
    // before its row is judged.
    for (int i = 0; i < turn.From; ++i) {
        TurnAndPlace(state);
    }
    ASSERT_EQ(state.Rotation, turn.From);
    const FallingPiece before = state.CurrentPiece;

    RotatePiece(state);

    EXPECT_EQ(state.Rotation, turn.To);
    for (std::size_t i = 0; i < 4; ++i) {
        const PieceCell expected{before[i].Column + turn.Shifts[i].Columns, before[i].Row + turn.Shifts[i].Rows,
                                 before[i].Code};
        EXPECT_EQ(state.CurrentPiece[i], expected) << "cell " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRow, TurningTable, ::testing::ValuesIn(TurningRows));

// Square and bombs are left out, having no turn to cycle through. PivotCell counts from 1, hence
// the -1 wherever it is used as an index.
struct TurnCycle {
    PieceKind Kind;
    int Turns;      // until the piece is back on its first cells
    int PivotCell;  // 1 to 4
    friend std::ostream& operator<<(std::ostream& out, const TurnCycle& c) { return out << "kind " << int{c.Kind}; }
};

constexpr std::array<TurnCycle, 6> TurnCycles{{
    {0, 4, 2},
    {1, 2, 2},
    {2, 4, 3},
    {3, 4, 3},
    {5, 2, 3},
    {6, 2, 3},
}};

using CellSet = std::vector<std::array<int, 2>>;

// Sorting drops the cell numbers. A turn may fill the right places with differently numbered
// cells, as the T does when only one of its cells moves, so only the occupied places can be
// compared with a true rotation.
CellSet CellsOf(const FallingPiece& piece) {
    CellSet cells;
    for (const PieceCell& cell : piece) {
        cells.push_back({cell.Column, cell.Row});
    }
    std::sort(cells.begin(), cells.end());
    return cells;
}

// A quarter turn about the pivot as seen on screen, where rows grow downwards:
// counter-clockwise takes the cell to the right of the pivot to the one above it.
CellSet TurnedQuarter(const FallingPiece& piece, const PieceCell& pivot, bool counterClockwise) {
    CellSet cells;
    for (const PieceCell& cell : piece) {
        // For the upright line with its pivot at (5, 9), the cell at (5, 11) has dx 0 and dy 2.
        // Counter-clockwise that gives (5 + 2, 9 - 0), or (7, 9), which matches the shift of +2,
        // -2 in the turning table.
        const int dx = cell.Column - pivot.Column;
        const int dy = cell.Row - pivot.Row;
        cells.push_back(counterClockwise ? std::array<int, 2>{pivot.Column + dy, pivot.Row - dx}
                                         : std::array<int, 2>{pivot.Column - dy, pivot.Row + dx});
    }
    std::sort(cells.begin(), cells.end());
    return cells;
}

class TurnsInACycle : public ::testing::TestWithParam<TurnCycle> {};

TEST_P(TurnsInACycle, TurnAQuarterAboutThePivotAndComeBackToTheStart) {
    const TurnCycle& cycle = GetParam();
    GameState state = WithPiece(cycle.Kind, 0, 8);
    const FallingPiece start = state.CurrentPiece;
    const bool toggles = cycle.Turns == 2;
    for (int turn = 1; turn <= cycle.Turns; ++turn) {
        const FallingPiece before = state.CurrentPiece;
        const PieceCell pivot = before[static_cast<std::size_t>(cycle.PivotCell - 1)];
        // Four-way pieces always turn counter-clockwise; the toggling ones turn
        // counter-clockwise and then back.
        const bool counterClockwise = !toggles || turn % 2 == 1;

        TurnAndPlace(state);

        EXPECT_EQ(state.CurrentPiece[static_cast<std::size_t>(cycle.PivotCell - 1)], pivot) << "turn " << turn;
        EXPECT_EQ(CellsOf(state.CurrentPiece), TurnedQuarter(before, pivot, counterClockwise)) << "turn " << turn;
        // A T turn that left its old cell filled would give five blocks here, though CurrentPiece
        // itself would look right.
        EXPECT_EQ(CountBlocks(state.Board), 4) << "the cells left behind are empty";
    }
    // Compared unsorted, so after a full cycle every numbered cell must be on its own first place;
    // otherwise the shifts would go to the wrong cells in the next cycle.
    EXPECT_EQ(state.CurrentPiece, start);
    EXPECT_EQ(state.Rotation, 0);
}

INSTANTIATE_TEST_SUITE_P(TurningKinds, TurnsInACycle, ::testing::ValuesIn(TurnCycles));

struct BlockedTurn {
    PieceKind Kind;
    int Columns;
    int Rows;
    bool Turns;
    friend std::ostream& operator<<(std::ostream& out, const BlockedTurn& t) {
        return out << "kind " << int{t.Kind} << " shifted (" << t.Columns << ", " << t.Rows << ")";
    }
};

// A line upright in column c needs columns c - 1 to c + 2. Shifts of -4 and 3 put it in columns 1
// and 8, the outermost that work, needing 0 to 3 and 7 to 10. The J's second cell moves two
// columns left, from 1 to -1.
constexpr std::array<BlockedTurn, 8> TurnsNearEdges{{
    {0, 0, 0, false},  // cell 1 would go to row -1
    {0, 0, 1, true},
    {1, 4, 0, false},  // vertical line in column 9 would need column 11
    {1, 5, 0, false},  // in column 10, columns up to 12
    {1, -5, 0, false}, // in column 0, column -1
    {1, -4, 0, true},
    {1, 3, 0, true},
    {2, -4, 3, false},  // J against the left edge would need column -1
}};

class TurnNearEdges : public ::testing::TestWithParam<BlockedTurn> {};

TEST_P(TurnNearEdges, HasNoSecondAttempt) {
    const BlockedTurn& turn = GetParam();
    GameState state = WithPiece(turn.Kind, turn.Columns, turn.Rows);
    const GameState before = state;

    RotatePiece(state);

    // A piece without room is not nudged away from the wall to make the turn fit: it keeps its
    // rotation, cells and board. Each case starts at rotation 0, so one successful turn gives 1.
    EXPECT_EQ(state.Rotation, turn.Turns ? 1 : 0);
    if (!turn.Turns) {
        EXPECT_EQ(state.CurrentPiece, before.CurrentPiece);
        EXPECT_EQ(state.Board, before.Board);
    }
}

INSTANTIATE_TEST_SUITE_P(WallsAndTop, TurnNearEdges, ::testing::ValuesIn(TurnsNearEdges));

TEST(RotatePiece, IsBlockedByABlockOnATargetCell) {
    GameState state = WithPiece(0, 0, 1);  // cell 1 would go to (5, 0)
    // The same T one row down turns freely in the table of turns near edges, so this block alone
    // is what stops it.
    state.Board.At(5, 0) = '9';
    const GameState before = state;

    RotatePiece(state);

    EXPECT_EQ(state.Rotation, 0);
    EXPECT_EQ(state.CurrentPiece, before.CurrentPiece);
    EXPECT_EQ(state.Board, before.Board);
}

TEST(RotatePiece, LeavesTheSquareAndTheBombsAlone) {
    for (PieceKind kind : {PieceKind{4}, DynamiteKind, BombKind}) {
        GameState state = WithPiece(kind, 0, 6);
        const GameState before = state;
        TurnAndPlace(state);
        EXPECT_EQ(state.CurrentPiece, before.CurrentPiece) << "kind " << int{kind};
        EXPECT_EQ(state.Rotation, 0);
        EXPECT_EQ(state.Board, before.Board);
    }
}

}  // namespace
