#include "engine/PieceGenerator.h"

#include <algorithm>
#include <cassert>
#include <random>

namespace {

struct SpawnCell {
    int Column;
    int Row;
};

// Cells 1 to 4 of every kind at spawn; the bombs use cell 1 only.
constexpr int BombCells = 1;
constexpr std::array<std::array<SpawnCell, 4>, 9> SpawnCells{{
    {{{4, 0}, {5, 0}, {6, 0}, {5, 1}}},  // T
    {{{5, 0}, {5, 1}, {5, 2}, {5, 3}}},  // line
    {{{4, 0}, {5, 0}, {4, 1}, {4, 2}}},  // J
    {{{4, 0}, {5, 0}, {5, 1}, {5, 2}}},  // L
    {{{4, 0}, {5, 0}, {4, 1}, {5, 1}}},  // square
    {{{4, 0}, {5, 0}, {5, 1}, {6, 1}}},  // Z
    {{{5, 0}, {6, 0}, {5, 1}, {4, 1}}},  // S
    {{{5, 0}}},                          // dynamite
    {{{5, 0}}},                          // bomb
}};

constexpr int UsedCells(PieceKind kind) {
    return kind == DynamiteKind || kind == BombKind ? BombCells : 4;
}

// A kind is one roll of a die: the dynamite's side, a bomb's side, or on every
// other side one of the four-cell kinds with equal odds, drawn from the same
// source. Which sides they are decides the piece that a time of day gives.
constexpr int RollSides = 40;
constexpr int DynamiteSide = 27;
constexpr std::array<int, 2> BombSides{12, 28};
constexpr int LastFourCellKind = DynamiteKind - 1;  // the four-cell kinds come before the bombs

PieceKind DrawKind(std::mt19937& random) {
    const int roll = std::uniform_int_distribution<int>(0, RollSides - 1)(random);
    if (roll == DynamiteSide) {
        return DynamiteKind;
    }
    if (std::ranges::find(BombSides, roll) != BombSides.end()) {
        return BombKind;
    }
    return static_cast<PieceKind>(std::uniform_int_distribution<int>(0, LastFourCellKind)(random));
}

// Draws until the kind differs from the next piece, so that two pieces in a
// row are never alike. The source is seeded afresh from the time of day at
// every call and keeps no state between pieces.
PieceKind ChooseRandomKind(PieceKind nextKind, std::int64_t timeOfDayMs) {
    std::mt19937 random(static_cast<std::mt19937::result_type>(timeOfDayMs));
    PieceKind kind = DrawKind(random);
    while (kind == nextKind) {
        kind = DrawKind(random);
    }
    return kind;
}

}  // namespace

PieceKind GeneratePiece(GameState& state, const GameHost& host, PieceKind kind) {
    state.CurrentPiece.fill(PieceCell{});
    if (kind == RandomKind) {
        kind = ChooseRandomKind(state.NextKind, host.TimeOfDayMs());
    }
    assert(kind >= 0 && kind <= BombKind);
    state.Rotation = 0;
    const auto& spawn = SpawnCells[static_cast<std::size_t>(kind)];
    for (int i = 0; i < UsedCells(kind); ++i) {
        const auto index = static_cast<std::size_t>(i);
        state.CurrentPiece[index] = PieceCell{spawn[index].Column, spawn[index].Row, PieceCode(kind)};
    }
    return kind;
}

void MakeFirstPieces(GameState& state, GameHost& host) {
    state.NextKind = GeneratePiece(state, host, RandomKind);
    state.NextPiece = state.CurrentPiece;
    // Lets the clock move on, so the second draw does not repeat the first seed.
    host.Wait(100);
    state.CurrentKind = GeneratePiece(state, host, RandomKind);
    PlacePiece(state);
}

void BringNextPieceIntoPlay(GameState& state, const GameHost& host) {
    const PieceKind comingKind = state.NextKind;
    state.NextKind = GeneratePiece(state, host, RandomKind);
    state.NextPiece = state.CurrentPiece;
    state.CurrentKind = GeneratePiece(state, host, comingKind);
}
