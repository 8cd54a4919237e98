#pragma once
// One tick of the game clock: a speed-up, a level change or a fall step.

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/GameHost.h"
#include "engine/GameState.h"

// Points for the rows removed by one landing, by their number; five or more
// score nothing. The help page gives the same numbers in its own words.
constexpr std::array<std::int32_t, 5> PointsForRows{0, 100, 300, 600, 1000};

constexpr std::int32_t PointsFor(int rows) {
    return rows < static_cast<int>(PointsForRows.size()) ? PointsForRows[static_cast<std::size_t>(rows)] : 0;
}

void Timer1Timer(GameState& state, GameHost& host);
void ClearFullRows(GameState& state, GameHost& host);
