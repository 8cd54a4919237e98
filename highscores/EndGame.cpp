#include "highscores/EndGame.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "engine/PieceGenerator.h"
#include "highscores/HighScoreFile.h"
#include "highscores/HighScoreNames.h"

namespace {

std::size_t Slot(int rank)
{
    return static_cast<std::size_t>(rank - 1);
}

// Moves the entry at `rank` one place down in all five arrays. A name
// moves with its length byte, cut to ten characters; the bytes behind it
// in the slot below stay as they were.
void MoveEntryDown(HighScoreTable& table, int rank)
{
    const std::size_t from = Slot(rank);
    const std::size_t to = Slot(rank + 1);
    const auto& name = table.Names[from];
    auto& below = table.Names[to];
    const std::uint8_t length = std::min<std::uint8_t>(name[0], MaxNameLength);
    below[0] = length;
    std::copy_n(name.begin() + 1, length, below.begin() + 1);
    table.Scores[to] = table.Scores[from];
    table.Levels[to] = table.Levels[from];
    table.LineCounts[to] = table.LineCounts[from];
    table.TickCounts[to] = table.TickCounts[from];
}

void StoreEntry(HighScoreTable& table, const GameState& state, int rank, const std::string& name)
{
    SetHighScoreName(table, rank, name);
    table.Scores[Slot(rank)] = state.Score;
    table.Levels[Slot(rank)] = state.Level;
    table.LineCounts[Slot(rank)] = state.Lines;
    table.TickCounts[Slot(rank)] = state.Ticks;
}

void MakeRoomAt(HighScoreTable& table, int rank)
{
    for (int k = HighScoreRanks - 1; k >= rank; --k) MoveEntryDown(table, k);
}

// Enters the result into the table as the file holds it now: another copy
// of the game may have stored results while the name was asked for, so the
// rank is found again by the same rule. A result that no longer ranks is
// not entered.
bool EnterResult(HighScoreTable& table, const GameState& state, const std::string& name)
{
    const std::optional<int> rank = RankFor(table, state.Score);
    if (!rank) return false;
    MakeRoomAt(table, *rank);
    StoreEntry(table, state, *rank, name);
    return true;
}

std::string AskForName(GameState& state, GameHost& host, const AskName& askName)
{
    // The window shows hatched behind the dialog; the timer is already off,
    // so only the status panel is left of the game.
    state.DialogOpen = true;
    host.RepaintNow();
    return askName();
}

// The same pieces a new game starts with, without a level and without the clock.
void LeaveGameOver(GameState& state, GameHost& host)
{
    ClearBoard(state);
    MakeFirstPieces(state, host);
    state.Score = 0;
    state.Lines = 0;
    state.Ticks = 0;
    state.GameOver = true;
    host.DrawPlayfield();
}

}  // namespace

std::optional<int> RankFor(const HighScoreTable& table, std::int32_t score)
{
    for (int rank = 1; rank <= HighScoreRanks; ++rank)
        if (table.Scores[Slot(rank)] < score) return rank;
    return std::nullopt;
}

void EndGame(GameState& state, GameHost& host, const AskName& askName)
{
    host.SetTimer1Enabled(false);
    // The file, not the table in memory, is what the result is entered into.
    HighScoreTable fromFile;
    ReadHighScores(host.ResultsDir(), fromFile);
    state.HighScores = fromFile;
    if (const std::optional<int> rank = RankFor(state.HighScores, state.Score)) {
        MakeRoomAt(state.HighScores, *rank);
        const std::string name = AskForName(state, host, askName);
        // Should the store fail, the table in memory holds the entry where the
        // game end found its place, and the file does not.
        StoreEntry(state.HighScores, state, *rank, name);
        state.HighScores = UpdateHighScores(
            host.ResultsDir(), [&](HighScoreTable& table) { return EnterResult(table, state, name); },
            [&host](int ms) { host.Wait(ms); });
    }
    LeaveGameOver(state, host);
}
