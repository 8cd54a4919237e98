#pragma once
// The pace of the game: the interval of the game timer in milliseconds.

#include "engine/GameHost.h"

constexpr int StartIntervalMs = 700;
constexpr int SpeedStepMs = 25;
constexpr int FastestIntervalMs = 100;

[[nodiscard]] inline bool CanSpeedUp(const GameHost& host) {
    return host.Timer1Interval() > FastestIntervalMs;
}

inline void SpeedUp(GameHost& host) {
    host.SetTimer1Interval(host.Timer1Interval() - SpeedStepMs);
}
