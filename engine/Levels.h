#pragma once
// Level layouts: reading them from level.dat and loading one into the board.
//
// level.dat is a text file of lines "<layout number>#<cells>", ending in CR LF
// or LF. All lines of one layout number give its 198 cells when joined in file
// order, row 0 first, each row from column 0 to 10.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/GameHost.h"
#include "engine/GameState.h"

constexpr std::int32_t LayoutCount = 26;
constexpr int LevelBannerMs = 1000;
constexpr const char* LevelFileName = "level.dat";

// Levels after the last layout use the layouts again in turn.
constexpr std::int32_t LayoutNumber(std::int32_t level) {
    return (level - 1) % LayoutCount + 1;
}

// The board given by one layout of a level file; nothing when the file cannot
// be opened or read, or when the layout is shorter than 198 cells or holds a
// character that is not a cell code. Characters after the 198th are ignored,
// and reading stops once they are reached.
std::optional<Playfield> ReadLayout(const std::filesystem::path& levelFile, std::int32_t layoutNumber);

// Loads level n, or the level after the current one when n is 0, from
// level.dat in the levels folder, shows the level banner and makes the game
// one step faster. Level changes even when loading fails; then nothing else does.
[[nodiscard]] bool LoadLevel(GameState& state, GameHost& host, std::int32_t level);
