#pragma once
// The checks behind the fuzz targets. Each takes the bytes of one file, puts
// them where the game looks for that file, runs the game's code on it and
// returns the first broken rule, or nothing. The fuzz targets stop on a
// broken rule; the ordinary test suite runs the same checks on every file
// kept in the corpus folders, so an input that once broke a rule stays a test.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

using Bytes = std::span<const std::uint8_t>;

[[nodiscard]] std::optional<std::string> CheckLevelFile(Bytes file);
[[nodiscard]] std::optional<std::string> CheckOptionsFile(Bytes file);
[[nodiscard]] std::optional<std::string> CheckHighScoreFile(Bytes file);
// The first four bytes are the points of a game's result, the rest the file
// that the game's end stores it into.
[[nodiscard]] std::optional<std::string> CheckHighScoreStore(Bytes input);
[[nodiscard]] std::optional<std::string> CheckHighScoreList(Bytes file);
