#pragma once
// The two one-cell bombs: what they destroy when they land, and the explosion
// played on the destroyed cells.

#include "engine/GameHost.h"
#include "engine/GameState.h"

constexpr int PointsPerDestroyedBlock = 30;
constexpr int ExplosionFrameMs = 90;

// Blows up the landed bomb of CurrentPiece (kind 7: radius 2, kind 8:
// radius 1), scores every block in its square, and plays the six explosion
// frames; any other kind does nothing. Drawing the last frame empties the cells.
void ExplodeBomb(GameState& state, GameHost& host, PieceKind kind);
