// highscores.dat: a read takes record 1 byte for byte or fails as too short,
// leaving the table and the file as they were; every name decodes from its
// own slot alone; a write changes record 1 only.

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "files/IoError.h"
#include "highscores/HighScoreFile.h"
#include "highscores/HighScoreNames.h"
#include "highscores/Windows1252.h"
#include "tests/fuzz/FuzzChecks.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

using Problem = std::optional<std::string>;

constexpr std::uint8_t Untouched = 0xA5;

HighScoreTable Filled(std::uint8_t byte) {
    HighScoreRecord bytes{};
    bytes.fill(std::byte{byte});
    return DecodeRecord(bytes);
}

// The table with every one of its bytes changed.
HighScoreTable Inverted(const HighScoreTable& table) {
    HighScoreRecord bytes = EncodeRecord(table);
    for (std::byte& byte : bytes) byte = ~byte;
    return DecodeRecord(bytes);
}

bool SameBytes(const HighScoreTable& table, std::string_view bytes) {
    const HighScoreRecord record = EncodeRecord(table);
    return bytes.size() == record.size() && std::memcmp(record.data(), bytes.data(), record.size()) == 0;
}

bool IsUndefinedInWindows1252(std::uint8_t byte) {
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// The name comes from its own slot and nowhere else: put with its length
// and characters alone into the inverted table, where every other byte
// differs, it reads the same; and it encodes back to the bytes it came from,
// one character per byte. The inverted table is made once for all ten names.
Problem CheckName(const HighScoreTable& table, const HighScoreTable& inverted, int rank) {
    const std::string name = HighScoreName(table, rank);
    const auto& slot = table.Names.at(static_cast<std::size_t>(rank - 1));
    HighScoreTable elsewhere = inverted;
    std::copy_n(slot.begin(), std::min<std::size_t>(slot[0], MaxNameLength) + 1,
                elsewhere.Names.at(static_cast<std::size_t>(rank - 1)).begin());
    const auto where = [rank] { return " (rank " + std::to_string(rank) + ")"; };
    if (HighScoreName(elsewhere, rank) != name) return "the name depends on bytes outside its characters" + where();

    const std::string bytes = Utf8ToWindows1252(name);
    if (bytes.size() != std::min<std::size_t>(slot[0], MaxNameLength)) return "the name has the wrong length" + where();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t stored = slot[i + 1];
        const auto back = static_cast<std::uint8_t>(bytes[i]);
        if (back != stored && !(IsUndefinedInWindows1252(stored) && back == '?')) {
            return "character " + std::to_string(i + 1) + " does not encode back" + where();
        }
    }
    return std::nullopt;
}

Problem CheckNames(const HighScoreTable& table) {
    const HighScoreTable inverted = Inverted(table);
    for (int rank = 1; rank <= HighScoreRanks; ++rank) {
        if (Problem problem = CheckName(table, inverted, rank)) return problem;
    }
    return std::nullopt;
}

Problem CheckRead(const std::filesystem::path& folder, std::string_view file, HighScoreTable& table) {
    table = Filled(Untouched);
    try {
        ReadHighScores(folder, table);
    } catch (const HighScoreIoError& error) {
        if (file.size() >= static_cast<std::size_t>(HighScoreFileSize)) return std::string("read failed: ") + error.what();
        if (error.Code() != IoErrorCode::ReadBeyondEnd) return "a short file failed with code " + std::to_string(error.Code());
        if (!SameBytes(table, std::string(HighScoreRecordSize, static_cast<char>(Untouched)))) return "failed read changed the table";
        return ReadWhole(HighScoresPath(folder)) == file ? std::nullopt : Problem("failed read changed the file");
    }
    if (file.size() < static_cast<std::size_t>(HighScoreFileSize)) return "a short file was read";
    if (!SameBytes(table, file.substr(HighScoreTableOffset, HighScoreRecordSize))) return "table is not record 1";
    return ReadWhole(HighScoresPath(folder)) == file ? std::nullopt : Problem("the read changed the file");
}

// Writes the table with one entry changed: only bytes 272 to 543 may differ,
// a short file grows to 544 bytes with zeros in the gap, a long one keeps its length.
Problem CheckWrite(const std::filesystem::path& folder, std::string_view file, HighScoreTable table) {
    table.Scores[0] ^= 0x5A5A5A5A;
    SetHighScoreName(table, 10, "Jürgen");
    WriteHighScores(folder, table);
    const std::string after = ReadWhole(HighScoresPath(folder));

    std::string expected(file);
    if (expected.size() < static_cast<std::size_t>(HighScoreFileSize)) expected.resize(HighScoreFileSize, '\0');
    const HighScoreRecord record = EncodeRecord(table);
    std::memcpy(expected.data() + HighScoreTableOffset, record.data(), record.size());
    return after == expected ? std::nullopt : Problem("the write changed more than record 1");
}

}  // namespace

std::optional<std::string> CheckHighScoreFile(Bytes file) {
    const std::filesystem::path& folder = FuzzFolder::With("highscores.dat", file);
    const std::string_view bytes(reinterpret_cast<const char*>(file.data()), file.size());
    HighScoreTable table;
    if (Problem problem = CheckRead(folder, bytes, table)) return problem;
    const bool read = bytes.size() >= static_cast<std::size_t>(HighScoreFileSize);
    if (Problem problem = read ? CheckNames(table) : std::nullopt) return problem;
    try {
        return CheckWrite(folder, bytes, read ? table : HighScoreTable{});
    } catch (const HighScoreIoError& error) {
        return std::string("write failed: ") + error.what();
    }
}
