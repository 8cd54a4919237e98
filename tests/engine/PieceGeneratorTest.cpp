/*
 * Checks where new pieces appear, how their kinds are drawn and how a game gets its first two
 * pieces. Explicit kinds are compared with a table of spawn cells, while random ones are drawn
 * under a fake host whose clock the tests set, which makes every draw repeatable. NextKind shapes
 * the random draws, because the kind it holds is ruled out, so each random test sets it first.
 */
#include <array>
#include <ostream>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/PieceGenerator.h"
#include "tests/engine/TestSupport.h"

namespace {

// Places past UsedCells are zero-filled and not read; the test expects blank cells at (-1, -1)
// there instead.
struct SpawnCase {
    PieceKind Kind;
    int UsedCells;
    std::array<std::array<int, 2>, 4> Cells;  // (column, row) of cells 1 to 4
    friend std::ostream& operator<<(std::ostream& out, const SpawnCase& c) { return out << "kind " << int{c.Kind}; }
};

// The order of the cells matters as much as their places, since the turns shift cells by number:
// cell 3 of kind 6, at (5, 1), is the one it turns about.
constexpr std::array<SpawnCase, 9> SpawnCases{{
    {0, 4, {{{4, 0}, {5, 0}, {6, 0}, {5, 1}}}},
    {1, 4, {{{5, 0}, {5, 1}, {5, 2}, {5, 3}}}},
    {2, 4, {{{4, 0}, {5, 0}, {4, 1}, {4, 2}}}},
    {3, 4, {{{4, 0}, {5, 0}, {5, 1}, {5, 2}}}},
    {4, 4, {{{4, 0}, {5, 0}, {4, 1}, {5, 1}}}},
    {5, 4, {{{4, 0}, {5, 0}, {5, 1}, {6, 1}}}},
    {6, 4, {{{5, 0}, {6, 0}, {5, 1}, {4, 1}}}},
    {7, 1, {{{5, 0}}}},
    {8, 1, {{{5, 0}}}},
}};

class SpawnCells : public ::testing::TestWithParam<SpawnCase> {};

TEST_P(SpawnCells, PieceStandsAtItsSpawnCellsWithItsCode) {
    const SpawnCase& spawn = GetParam();
    GameState state;
    FakeHost host(state);
    // Rotation and cells start out stale, so a generator that set only the cells it uses would
    // leave a bomb with three cells at (7, 9).
    state.Rotation = 3;
    state.CurrentPiece.fill(PieceCell{7, 9, '2'});  // leftovers of an earlier piece

    EXPECT_EQ(GeneratePiece(state, host, spawn.Kind), spawn.Kind);

    const CellCode code = static_cast<CellCode>('0' + spawn.Kind);
    for (int i = 0; i < 4; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const PieceCell expected = i < spawn.UsedCells ? PieceCell{spawn.Cells[index][0], spawn.Cells[index][1], code}
                                                       : PieceCell{-1, -1, EmptyCell};
        EXPECT_EQ(state.CurrentPiece[index], expected) << "cell " << i + 1;
    }
    EXPECT_EQ(state.Rotation, 0);
    EXPECT_EQ(state.Board, Playfield{}) << "the generator never writes the board";
    EXPECT_TRUE(host.Calls.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryKind, SpawnCells, ::testing::ValuesIn(SpawnCases));

TEST(GeneratePiece, AnExplicitKindIgnoresTheNextKind) {
    for (PieceKind kind = 0; kind <= BombKind; ++kind) {
        GameState state;
        FakeHost host(state);
        // A random draw would rule this kind out; asking for it by number must still return it.
        state.NextKind = kind;
        EXPECT_EQ(GeneratePiece(state, host, kind), kind);
    }
}

TEST(GeneratePiece, IsSeededFromTheClockAtEveryCall) {
    GameState state;
    FakeHost host(state);
    state.NextKind = 4;
    // Two different times may give the same kind by chance, so one differing pair among the 50 is
    // enough.
    bool clockMatters = false;
    for (std::int64_t clock = 0; clock < 50; ++clock) {
        host.ClockMs = clock;
        const PieceKind first = GeneratePiece(state, host, RandomKind);
        // Still within one day of 86,400,000 ms, so this is a different time of day and not the
        // first one come round again.
        host.ClockMs = clock + 86'000'000;
        const PieceKind other = GeneratePiece(state, host, RandomKind);
        host.ClockMs = clock;
        // Another draw lies between the two equal ones, so equal results also show that nothing
        // carries over from call to call.
        EXPECT_EQ(GeneratePiece(state, host, RandomKind), first) << "the same time of day gives the same piece";
        clockMatters = clockMatters || other != first;
    }
    EXPECT_TRUE(clockMatters);
}

// The odds of each kind for a given next kind, once the draws equal to the
// next kind have been thrown away.
struct OddsCase {
    PieceKind NextKind;
    std::array<double, 9> Odds;
    friend std::ostream& operator<<(std::ostream& out, const OddsCase& c) {
        return out << "next kind " << int{c.NextKind};
    }
};

constexpr double Of243(double n) { return n / 243.0; }
// The weights behind the table are 37 for each of the seven ordinary kinds, 7 for kind 7 and 14
// for kind 8, 280 in all. Throwing away the next kind takes its weight out of the total: 280 - 37
// = 243, 280 - 7 = 273 and 280 - 14 = 266. Each row therefore adds up to 1.
constexpr std::array<OddsCase, 9> OddsCases{{
    {0, {0, Of243(37), Of243(37), Of243(37), Of243(37), Of243(37), Of243(37), Of243(7), Of243(14)}},
    {1, {Of243(37), 0, Of243(37), Of243(37), Of243(37), Of243(37), Of243(37), Of243(7), Of243(14)}},
    {2, {Of243(37), Of243(37), 0, Of243(37), Of243(37), Of243(37), Of243(37), Of243(7), Of243(14)}},
    {3, {Of243(37), Of243(37), Of243(37), 0, Of243(37), Of243(37), Of243(37), Of243(7), Of243(14)}},
    {4, {Of243(37), Of243(37), Of243(37), Of243(37), 0, Of243(37), Of243(37), Of243(7), Of243(14)}},
    {5, {Of243(37), Of243(37), Of243(37), Of243(37), Of243(37), 0, Of243(37), Of243(7), Of243(14)}},
    {6, {Of243(37), Of243(37), Of243(37), Of243(37), Of243(37), Of243(37), 0, Of243(7), Of243(14)}},
    {7, {37 / 273.0, 37 / 273.0, 37 / 273.0, 37 / 273.0, 37 / 273.0, 37 / 273.0, 37 / 273.0, 0, 14 / 273.0}},
    {8, {37 / 266.0, 37 / 266.0, 37 / 266.0, 37 / 266.0, 37 / 266.0, 37 / 266.0, 37 / 266.0, 7 / 266.0, 0}},
}};

class GeneratorOdds : public ::testing::TestWithParam<OddsCase> {};

TEST_P(GeneratorOdds, MatchTheTableAndNeverRepeatTheNextKind) {
    const OddsCase& odds = GetParam();
    GameState state;
    FakeHost host(state);
    state.NextKind = odds.NextKind;
    constexpr int Draws = 60'000;
    std::array<int, 9> counts{};
    for (int draw = 0; draw < Draws; ++draw) {
        host.ClockMs = draw;  // a new time of day for every piece
        const PieceKind kind = GeneratePiece(state, host, RandomKind);
        // Both bounds are asserted, not just expected, because the kind is used as an index into
        // counts right after.
        ASSERT_GE(kind, 0);
        ASSERT_LE(kind, BombKind);
        ++counts[static_cast<std::size_t>(kind)];
    }
    EXPECT_EQ(counts[static_cast<std::size_t>(odds.NextKind)], 0) << "two pieces in a row are never alike";
    for (std::size_t kind = 0; kind < counts.size(); ++kind) {
        // For 37/243, about 0.152, the tolerance comes to about 0.0073, or some 440 either side of
        // 9136 draws. For odds of 0 it is 0, so not a single draw is allowed.
        const double expected = odds.Odds[kind];
        // Five standard deviations: the draws are fixed by the clock, so this
        // tolerance only has to be wide enough for a fair generator.
        const double tolerance = 5 * std::sqrt(expected * (1 - expected) / Draws);
        EXPECT_NEAR(static_cast<double>(counts[kind]) / Draws, expected, tolerance) << "kind " << kind;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryNextKind, GeneratorOdds, ::testing::ValuesIn(OddsCases));

TEST(MakeFirstPieces, MakesTwoDifferentPiecesAWaitApartAndPlacesThePieceInPlay) {
    for (std::int64_t clock = 0; clock < 200; clock += 7) {
        GameState state;
        FakeHost host(state);
        host.ClockMs = clock;
        state.NextKind = 2;  // left from an earlier game

        MakeFirstPieces(state, host);

        // The leftover 2 is still ruled out when the new next kind is drawn.
        EXPECT_NE(state.NextKind, 2);
        EXPECT_NE(state.CurrentKind, state.NextKind);
        // One wait and no drawing is all the host may see. A draw takes its seed from the clock,
        // so two draws at the same moment would share a seed.
        EXPECT_EQ(host.Calls, std::vector<std::string>{"Wait 100"});

        // A scratch state supplies the spawn cells of the next kind to compare NextPiece with.
        GameState expectedNext;
        PutPiece(expectedNext, state.NextKind);
        EXPECT_EQ(state.NextPiece, expectedNext.CurrentPiece);
        for (const PieceCell& cell : state.CurrentPiece) {
            // A bomb's three unused cells stand at (-1, -1), which is no place to look up in the
            // board.
            if (cell.Code != EmptyCell) {
                EXPECT_EQ(state.Board.At(cell.Column, cell.Row), cell.Code);
            }
        }
    }
}

}  // namespace
