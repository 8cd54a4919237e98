#pragma once
// One tick of the game clock: a speed-up, a level change or a fall step.

#include "engine/GameHost.h"
#include "engine/GameState.h"

void Timer1Timer(GameState& state, GameHost& host);
void ClearFullRows(GameState& state, GameHost& host);
