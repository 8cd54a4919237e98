// highscores.dat at a game's end, whatever it holds: the result goes into the
// table the file holds at that moment, at the rank the rule gives, and only
// record 1 changes; a result that does not rank changes nothing and asks no
// name; a file too short for the table fails the read before any name is
// asked and stays as it was. The entries are moved by a model of their own
// here, not by the game's code.

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/GameState.h"
#include "files/IoError.h"
#include "highscores/EndGame.h"
#include "highscores/HighScoreFile.h"
#include "highscores/Windows1252.h"
#include "tests/engine/FakeHost.h"
#include "tests/fuzz/FuzzChecks.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

using Problem = std::optional<std::string>;

constexpr std::string_view Name = "Jürgen";

// The result that the first four bytes of an input give, little-endian, so
// the fuzzer reaches every rank and none.
GameState Result(Bytes points)
{
    GameState state;
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) bits |= std::uint32_t{points[i]} << (8 * i);
    state.Score = static_cast<std::int32_t>(bits);
    state.Level = static_cast<std::int32_t>(bits >> 7);
    state.Lines = static_cast<std::int32_t>(~bits);
    state.Ticks = static_cast<std::int32_t>(bits * 31);
    return state;
}

// The table with the result at the first rank whose points are strictly
// lower; the entries from there move one rank down and the last drops out.
// A name moves as its length, at most ten, and that many characters: the
// bytes past them in the slot it moves to, and in the result's slot past the
// new name, stay as they were.
std::optional<HighScoreTable> WithResult(HighScoreTable table, const GameState& result)
{
    std::size_t rank = 0;
    while (rank < table.Scores.size() && table.Scores[rank] >= result.Score) ++rank;
    if (rank == table.Scores.size()) return std::nullopt;
    for (std::size_t k = table.Scores.size() - 1; k > rank; --k) {
        const std::uint8_t length = std::min<std::uint8_t>(table.Names[k - 1][0], MaxNameLength);
        table.Names[k][0] = length;
        std::copy_n(table.Names[k - 1].begin() + 1, length, table.Names[k].begin() + 1);
        table.Scores[k] = table.Scores[k - 1];
        table.Levels[k] = table.Levels[k - 1];
        table.LineCounts[k] = table.LineCounts[k - 1];
        table.TickCounts[k] = table.TickCounts[k - 1];
    }
    const std::string name = Utf8ToWindows1252(Name);
    table.Names[rank][0] = static_cast<std::uint8_t>(name.size());
    std::copy(name.begin(), name.end(), table.Names[rank].begin() + 1);
    table.Scores[rank] = result.Score;
    table.Levels[rank] = result.Level;
    table.LineCounts[rank] = result.Lines;
    table.TickCounts[rank] = result.Ticks;
    return table;
}

std::string WithRecord(std::string_view file, const HighScoreTable& table)
{
    std::string bytes(file);
    const HighScoreRecord record = EncodeRecord(table);
    std::memcpy(bytes.data() + HighScoreTableOffset, record.data(), record.size());
    return bytes;
}

}  // namespace

std::optional<std::string> CheckHighScoreStore(Bytes input)
{
    if (input.size() < 4) return std::nullopt;
    const Bytes file = input.subspan(4);
    const std::filesystem::path& folder = FuzzFolder::With("highscores.dat", file);
    const std::string_view before(reinterpret_cast<const char*>(file.data()), file.size());
    GameState state = Result(input.first(4));
    const GameState result = state;
    FakeHost host(state, folder);
    bool asked = false;
    try {
        EndGame(state, host, [&] {
            asked = true;
            return std::string(Name);
        });
    } catch (const HighScoreIoError& error) {
        if (before.size() >= static_cast<std::size_t>(HighScoreFileSize))
            return std::string("the store failed: ") + error.what();
        if (asked) return "a name was asked for a file too short to hold the table";
        return ReadWhole(HighScoresPath(folder)) == before ? std::nullopt : Problem("a failed store changed the file");
    }
    if (before.size() < static_cast<std::size_t>(HighScoreFileSize)) return "a file too short was stored into";

    HighScoreRecord record{};
    std::memcpy(record.data(), before.data() + HighScoreTableOffset, record.size());
    const HighScoreTable found = DecodeRecord(record);
    const std::optional<HighScoreTable> expected = WithResult(found, result);
    if (asked != expected.has_value()) return asked ? "a name was asked for a result that does not rank" : "no name was asked";
    const std::string after = ReadWhole(HighScoresPath(folder));
    if (after != (expected ? WithRecord(before, *expected) : std::string(before)))
        return expected ? "the file is not the old one with the result in record 1" : "a result that does not rank changed the file";
    if (state.HighScores != expected.value_or(found)) return "the table in memory is not the file's";
    return std::nullopt;
}
