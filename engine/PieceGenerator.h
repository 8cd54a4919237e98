#pragma once
// Making new pieces at their spawn place, and the two ways the game asks for them.

#include "engine/GameHost.h"
#include "engine/GameState.h"

// The cell code that the blocks of a piece of this kind (0 to 8) carry.
constexpr CellCode PieceCode(PieceKind kind) {
    return static_cast<CellCode>('0' + kind);
}

// Writes a new piece of the given kind (0 to 8), or of a random kind for
// RandomKind, at its spawn cells into CurrentPiece and sets Rotation to 0.
// A random kind never equals NextKind. Board is left alone.
PieceKind GeneratePiece(GameState& state, const GameHost& host, PieceKind kind);

// The first two pieces of a game: the next piece, then the piece in play,
// which is written into the board.
void MakeFirstPieces(GameState& state, GameHost& host);

// After a landing the old next piece comes into play at its spawn cells (in
// CurrentPiece only) and a new next piece is made.
void BringNextPieceIntoPlay(GameState& state, const GameHost& host);
