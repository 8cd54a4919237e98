#pragma once
// Starting a game and the player's keys during it.

#include "engine/GameHost.h"
#include "engine/GameState.h"

// The keys the game reacts to; the window maps its platform key codes onto these.
enum class Key { Up, Down, Left, Right, Ctrl, P, Escape, Other };

void StartNewGame(GameState& state, GameHost& host);
void FormKeyDown(GameState& state, GameHost& host, Key key);
// The player has left the game: its window is minimised, or the keyboard
// has gone to another program. A running game pauses as the P key pauses it,
// and any key goes on. Under a dialog of the game's own it stays as the
// dialog holds it; the window asks again once the dialog has closed.
void PauseWhileAway(GameState& state, GameHost& host);
