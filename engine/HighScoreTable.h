#pragma once
// The ten best results, laid out exactly as the 272 bytes stored in
// highscores.dat: five parallel arrays indexed by rank, little-endian numbers.
// The struct is copied to and from the file byte for byte, so its layout is
// pinned down by the asserts below.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

constexpr int HighScoreRanks = 10;
constexpr int NameSlotSize = 11;      // length byte + up to 10 Windows-1252 characters
constexpr int MaxNameLength = NameSlotSize - 1;

struct HighScoreTable {
    // Slot of rank r (1 to 10) is Names[r - 1]; byte 0 is the length.
    std::array<std::array<std::uint8_t, NameSlotSize>, HighScoreRanks> Names{};
    std::array<std::uint8_t, 2> Padding{};  // never read; written back as found
    std::array<std::int32_t, HighScoreRanks> Scores{};
    std::array<std::int32_t, HighScoreRanks> Levels{};
    std::array<std::int32_t, HighScoreRanks> LineCounts{};
    std::array<std::int32_t, HighScoreRanks> TickCounts{};
};

static_assert(std::endian::native == std::endian::little,
              "highscores.dat stores little-endian numbers and is copied byte for byte");
static_assert(sizeof(HighScoreTable) == 272);
static_assert(offsetof(HighScoreTable, Names) == 0);
static_assert(offsetof(HighScoreTable, Padding) == 110);
static_assert(offsetof(HighScoreTable, Scores) == 112);
static_assert(offsetof(HighScoreTable, Levels) == 152);
static_assert(offsetof(HighScoreTable, LineCounts) == 192);
static_assert(offsetof(HighScoreTable, TickCounts) == 232);
