/*
 * Explodes landed bombs through ExplodeBomb and checks the score, the recorded frames and the
 * board that remains. Blocks go onto the board before the bomb lands, because a later fill would
 * overwrite the bomb's cell; one test replaces the board afterwards on purpose to take the bomb
 * away. The table of cases covers squares in the middle and cut off at edges, and the single tests
 * cover empty cells, layout blocks that look like bombs, and kinds that do not explode.
 */
#include <algorithm>
#include <array>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Bombs.h"
#include "tests/engine/TestSupport.h"

namespace {

// A bomb that has landed at (column, row); the game runs, so every drawing
// turns the last explosion frame into empty cells.
class Explosion : public ::testing::Test {
protected:
    void SetUp() override { host.TimerOn = true; }

    // PutPiece takes a shift from column 5, so column 0 becomes -5 and column 10 becomes +5.
    void LandBomb(PieceKind kind, int column, int row) { PutPiece(state, kind, column - 5, row); }

    GameState state;
    // Must stay below state: members are built in the order of their declaration, and the host is
    // built from state.
    FakeHost host{state};
};

// The first and last columns and rows are inclusive and already cut off at the board's edges. Kind
// 7 reaches two cells from the bomb, kind 8 one: kind 7 at (1, 1) would start at column -1, so its
// area is columns 0 to 3 and rows 0 to 3.
struct BlastCase {
    PieceKind Kind;
    int Column;
    int Row;
    int FirstColumn;
    int LastColumn;
    int FirstRow;
    int LastRow;
    friend std::ostream& operator<<(std::ostream& out, const BlastCase& b) {
        return out << "kind " << int{b.Kind} << " at (" << b.Column << ", " << b.Row << ")";
    }
};

constexpr std::array<BlastCase, 14> BlastCases{{
    {7, 5, 8, 3, 7, 6, 10},  // fully surrounded: 25 cells
    {7, 0, 0, 0, 2, 0, 2},
    {7, 10, 0, 8, 10, 0, 2},
    {7, 0, 17, 0, 2, 15, 17},
    {7, 10, 17, 8, 10, 15, 17},
    {7, 0, 8, 0, 2, 6, 10},
    {7, 10, 8, 8, 10, 6, 10},
    {7, 5, 17, 3, 7, 15, 17},
    {7, 1, 1, 0, 3, 0, 3},
    {8, 5, 8, 4, 6, 7, 9},  // fully surrounded: 9 cells
    {8, 0, 0, 0, 1, 0, 1},
    {8, 10, 17, 9, 10, 16, 17},
    {8, 0, 9, 0, 1, 8, 10},
    {8, 5, 17, 4, 6, 16, 17},
}};

class BlastArea : public Explosion, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(BlastArea, DestroysItsSquareCutOffAtTheEdgesInSixFrames) {
    const BlastCase& blast = GetParam();
    state.Board.Fill('9');
    LandBomb(blast.Kind, blast.Column, blast.Row);
    const auto inArea = [&](int column, int row) {
        return column >= blast.FirstColumn && column <= blast.LastColumn && row >= blast.FirstRow &&
               row <= blast.LastRow;
    };
    // For kind 7 at (1, 1) this is 4 * 4 = 16 cells, so 480 points, with the bomb's own cell
    // counted.
    const int cells = (blast.LastColumn - blast.FirstColumn + 1) * (blast.LastRow - blast.FirstRow + 1);

    ExplodeBomb(state, host, blast.Kind);

    EXPECT_EQ(state.Score, 30 * cells);
    // An assertion that stops the test, because the loop below indexes six frames.
    ASSERT_EQ(host.Frames.size(), 6u);
    EXPECT_EQ(host.Waits, std::vector<int>(6, 90));
    for (std::size_t frame = 0; frame < 6; ++frame) {
        for (int column = 0; column < BoardColumns; ++column) {
            for (int row = 0; row < BoardRows; ++row) {
                // The area runs through the codes 'J' to 'O', one for each frame, while the cells
                // around it keep their '9'.
                const char expected = inArea(column, row) ? static_cast<char>('J' + frame) : '9';
                ASSERT_EQ(host.Frames[frame].Board.At(column, row), expected)
                    << "frame " << frame + 1 << " at (" << column << ", " << row << ")";
            }
        }
    }
    EXPECT_EQ(CountBlocks(state.Board), BoardCells - cells);
}

INSTANTIATE_TEST_SUITE_P(CornersEdgesAndMiddle, BlastArea, ::testing::ValuesIn(BlastCases));

TEST_F(Explosion, EmptyCellsInTheAreaAreNeitherScoredNorAnimated) {
    state.Board.At(4, 9) = '3';
    state.Board.At(7, 10) = '9';
    state.Board.At(8, 8) = '2';  // outside the area of radius 2
    LandBomb(DynamiteKind, 5, 8);

    ExplodeBomb(state, host, DynamiteKind);

    // The two blocks inside and the bomb itself make three scored cells; the frames below show a
    // fourth block, the one outside.
    EXPECT_EQ(state.Score, 3 * 30);
    for (const Frame& frame : host.Frames) {
        EXPECT_EQ(CountBlocks(frame.Board), 4);
    }
    EXPECT_EQ(CountBlocks(state.Board), 1);
    EXPECT_EQ(state.Board.At(8, 8), '2');
}

TEST_F(Explosion, ABombFromTheLevelLayoutStaysAPlainBlock) {
    state.Board.At(0, 0) = '7';  // earlier in column-by-column order than the landed bomb
    state.Board.At(1, 1) = '8';
    LandBomb(DynamiteKind, 8, 15);

    // A search for the first bomb code on the board would stop at (0, 0) and clear both layout
    // blocks for 60 points, instead of the bomb at (8, 15) for 30.
    ExplodeBomb(state, host, DynamiteKind);

    EXPECT_EQ(state.Score, 30);
    EXPECT_EQ(state.Board.At(0, 0), '7');
    EXPECT_EQ(state.Board.At(1, 1), '8');
    EXPECT_EQ(state.Board.At(8, 15), EmptyCell);
}

TEST_F(Explosion, ABombThatIsNotOnTheBoardDoesNotExplode) {
    LandBomb(BombKind, 5, 17);
    // The gap is at column 5, where the bomb was, and the neighbours at columns 4 and 6 would be
    // lost if it still went off.
    state.Board = BoardFromRows({"99999.99999"});  // a new layout replaced the board under it

    ExplodeBomb(state, host, BombKind);

    EXPECT_EQ(state.Score, 0);
    EXPECT_TRUE(host.Calls.empty());
    EXPECT_EQ(RowText(state.Board, 17), "99999.99999");
}

TEST_F(Explosion, OtherKindsDoNothing) {
    state.Board.Fill('9');
    for (PieceKind kind = 0; kind <= 6; ++kind) {
        LandBomb(kind, 5, 8);
        ExplodeBomb(state, host, kind);
    }
    EXPECT_EQ(state.Score, 0);
    EXPECT_TRUE(host.Calls.empty());
}

}  // namespace
