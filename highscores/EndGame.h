#pragma once
// The end of a game: the clock stops, a result among the ten best is entered
// with the player's name and saved, and the window is left showing
// "GAME OVER" with fresh pieces and zeroed counters.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/GameHost.h"
#include "engine/GameState.h"

// Shows the name-entry dialog modally and returns its text (UTF-8) after it
// has closed; the dialog's close clears DialogOpen.
using AskName = std::function<std::string()>;

// Whether the name is asked for depends on the file as the game end reads it;
// the entry goes into the file as it is when the name has been given, with
// what other copies of the game stored meanwhile kept. Afterwards HighScores
// equals the file. Errors of highscores.dat (HighScoreIoError) end it at the
// failing step and leave the state as that step found it: a failed read
// changes nothing but the clock; a failed store leaves the new entry in
// HighScores and the board of the ended game.
void EndGame(GameState& state, GameHost& host, const AskName& askName);

// The rank (1 to 10) that `score` earns in the table: the first whose score
// is strictly lower, so on a tie the older entry keeps the better place.
[[nodiscard]] std::optional<int> RankFor(const HighScoreTable& table, std::int32_t score);
