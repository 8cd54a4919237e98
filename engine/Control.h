#pragma once
// Starting a game and the player's keys during it.

#include "engine/GameHost.h"
#include "engine/GameState.h"

// The keys the game reacts to; the window maps its platform key codes onto these.
enum class Key { Up, Down, Left, Right, Ctrl, P, Escape, Other };

void StartNewGame(GameState& state, GameHost& host);
void FormKeyDown(GameState& state, GameHost& host, Key key);
