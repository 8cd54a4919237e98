#pragma once
// The ten best results as highscores.dat keeps them: five parallel arrays
// indexed by rank, in the order of the file's 272 bytes.

#include <array>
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

    friend bool operator==(const HighScoreTable&, const HighScoreTable&) = default;
};
