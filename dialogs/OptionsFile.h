#pragma once
// Options.ini in the options folder: the grid and the block style, in section
// Game under the keys Grid and BlockType. A small INI reader and writer of our
// own, because the file must keep the player's own lines, comments and order,
// and its names are matched without regard to case.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/GameState.h"

[[nodiscard]] std::filesystem::path OptionsPath(const std::filesystem::path& folder);

// Sets ShowGrid and BlockStyle from the file. Never fails: a missing or
// unreadable file, a missing key or a value that is no number gives the
// default (grid on, style 0); any Grid but 0 is on; a BlockType outside 0 to 3
// gives style 0. Numbers are decimal with an optional sign, or hexadecimal
// after "0x" or "0X". A file of more than 1 MiB is no options file of the
// game and counts as unreadable.
void ReadOptions(GameState& state, const std::filesystem::path& folder);

// Writes Grid ("1" or "0") and then BlockType (decimal) into section Game.
// An existing key line gets the new value in place, a missing key is added at
// the end of its section, a missing section at the end of the file, a missing
// file is created; every other line stays as it was. The file is written with
// CR LF line ends and no blanks around "=". A failed write leaves the old file
// as it was: the new text goes into a new file that replaces the old one with
// its permissions, or, where no new file can be made (a read-only folder, a
// full disk), into the old file after its space has been claimed. A file of
// more than 1 MiB is not rewritten.
// Returns nothing on success, else the reason in German for the player.
[[nodiscard]] std::optional<std::string> WriteOptions(const GameState& state,
                                                      const std::filesystem::path& folder);
