#pragma once
// highscores.dat: a file of 272-byte records in the results folder, whose second
// record (bytes 272 to 543) holds the HighScoreTable. Record 0 is never read
// or written, bytes after 544 are kept, and the file is never shortened. Each
// call opens the file, does its one transfer and closes it.

#include <unistd.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>

#include "engine/HighScoreTable.h"
#include "files/IoError.h"

// Where each field of the table lies in its record: the ten name slots, the
// two bytes of padding, then the scores, levels, line counts and tick counts,
// ten numbers of four bytes each. Every field follows the one before and the
// record ends with the last, so the fields make the record's size. The
// players' files and other programs know records of 272 bytes: a field of
// another size fails the build here.
struct HighScoreField {
    int Offset;
    int Size;
    [[nodiscard]] constexpr int End() const { return Offset + Size; }
};
namespace HighScoreLayout {
constexpr int NumberSize = 4;
constexpr int ColumnSize = HighScoreRanks * NumberSize;
constexpr HighScoreField Names{0, HighScoreRanks * NameSlotSize};
constexpr HighScoreField Padding{Names.End(), static_cast<int>(std::tuple_size_v<decltype(HighScoreTable::Padding)>)};
constexpr HighScoreField Scores{Padding.End(), ColumnSize};
constexpr HighScoreField Levels{Scores.End(), ColumnSize};
constexpr HighScoreField LineCounts{Levels.End(), ColumnSize};
constexpr HighScoreField TickCounts{LineCounts.End(), ColumnSize};
}  // namespace HighScoreLayout

constexpr int HighScoreRecordSize = HighScoreLayout::TickCounts.End();
static_assert(HighScoreRecordSize == 272, "the fields of the table must fill the file's 272-byte record exactly");
constexpr int HighScoreTableOffset = HighScoreRecordSize;  // record 1
constexpr int HighScoreFileSize = 2 * HighScoreRecordSize;  // as the program creates it

using HighScoreRecord = std::array<std::byte, HighScoreRecordSize>;

// The table as its record's bytes and back, each field at its place in
// HighScoreLayout, each number lowest byte first, whatever the machine's own
// order.
[[nodiscard]] HighScoreRecord EncodeRecord(const HighScoreTable& table);
[[nodiscard]] HighScoreTable DecodeRecord(std::span<const std::byte, HighScoreRecordSize> record);

[[nodiscard]] std::filesystem::path HighScoresPath(const std::filesystem::path& folder);

// Takes an advisory write lock on the whole file for this open file, without
// waiting: 0, or -1 with errno EAGAIN while another open file holds one. The
// lock belongs to the open file, not to the process, so it ends with the
// file's close or with the process, however that ends.
[[nodiscard]] int LockWholeFile(int descriptor);

// The calls of the system on which the file's safety rests: link gives a new
// file its name only where no file stands, fsync puts a write on the disk
// before the file is closed, and the lock keeps other copies of the game out
// while one stores a result. All answer as the system does, 0 or -1 with
// errno set. The program uses the system's own; a test hands in its own to
// play a file system without hard links or locks, a program that makes the
// file meanwhile, or a flush that fails.
struct FileSystemCalls {
    std::function<int(const char* existing, const char* newName)> Link = ::link;
    std::function<int(int descriptor)> Sync = ::fsync;
    std::function<int(int descriptor)> Lock = LockWholeFile;
};

// Reads record 1 into destination, which changes only when the whole read
// succeeded. A missing file is first created as the initial file, 544 zero
// bytes, so the read then yields the all-zero table; an existing file shorter
// than 544 bytes fails with IoErrorCode::ReadBeyondEnd and is left as it is.
void ReadHighScores(const std::filesystem::path& folder, HighScoreTable& destination,
                    const FileSystemCalls& calls = {});

// As ReadHighScores, for a reader that only shows the table: a file that may
// be read but not written (a protected table, a read-only mount) is opened
// for reading alone. A missing file is still created as the initial file.
void ReadHighScoresToShow(const std::filesystem::path& folder, HighScoreTable& destination,
                          const FileSystemCalls& calls = {});

// Writes table into record 1, creating the file when it is missing; bytes
// before the record that a short file lacks read as zeros afterwards.
void WriteHighScores(const std::filesystem::path& folder, const HighScoreTable& table,
                     const FileSystemCalls& calls = {});

// Changes the table as the file holds it at this moment, not as it was read
// some time before: with the file locked against the other copies of the
// game, reads record 1 again, hands it to change, writes it back when change
// returns true, and unlocks. Returns the table the file holds afterwards. A
// missing file is made whole, holding the initial table as change leaves it;
// change may then be asked twice, so it must depend on the table alone.
//
// Another copy holds the lock only while it stores, so a held lock is tried
// again every LockRetryMs, through wait, for up to LockWaitMs; after that the
// store fails with IoErrorCode::LockViolation and the file is left alone. On
// a file system without locks the change is made unlocked, as it was before
// there were any: a result stored is worth more than the rare race. Programs
// that do not lock read and write the file as before.
using HighScoreChange = std::function<bool(HighScoreTable& table)>;
using WaitMs = std::function<void(int ms)>;
constexpr int LockRetryMs = 50;
constexpr int LockWaitMs = 5000;
HighScoreTable UpdateHighScores(const std::filesystem::path& folder, const HighScoreChange& change,
                                const WaitMs& wait, const FileSystemCalls& calls = {});

// Start-up: writes table as a new file when none exists; an existing file is
// neither read nor changed.
void EnsureHighScoreFile(const std::filesystem::path& folder, const HighScoreTable& table,
                         const FileSystemCalls& calls = {});
