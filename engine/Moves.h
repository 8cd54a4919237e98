#pragma once
// Moving and turning the piece in play, and the collision test behind both.
// None of them writes the piece at its new place or draws: the caller calls
// PlacePiece and redraws.

#include "engine/GameState.h"

enum class Direction { Down, Left, Right };

// True when every used cell lies on the board and is empty or covered by the
// piece in play itself (its own blocks are in the board while it falls).
[[nodiscard]] bool CanPlace(const GameState& state, const FallingPiece& proposed);

// Shifts the piece by one cell; false, with nothing changed, when blocked.
[[nodiscard]] bool MovePiece(GameState& state, Direction direction);

// Turns the piece by the turning table of its kind, if the new cells are free.
// There is no second attempt: no shift away from a wall, no other direction.
void RotatePiece(GameState& state);
