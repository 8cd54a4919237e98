#pragma once
// highscores.dat: a file of 272-byte records beside the program, whose second
// record (bytes 272 to 543) holds the HighScoreTable byte for byte. Record 0
// is never read or written, bytes after 544 are kept, and the file is never
// shortened. Each call opens the file, does its one transfer and closes it.

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

#include "highscores/HighScoreTable.h"

// A failed step of reading or writing the file. The code is one of
// IoErrorCode's, or another system error; what() is its German text (UTF-8).
class HighScoreIoError : public std::runtime_error {
public:
    explicit HighScoreIoError(int code);
    [[nodiscard]] int Code() const noexcept { return ErrorCode; }

private:
    int ErrorCode;
};

constexpr int HighScoreRecordSize = sizeof(HighScoreTable);
constexpr int HighScoreTableOffset = HighScoreRecordSize;  // record 1
constexpr int HighScoreFileSize = 2 * HighScoreRecordSize;  // as the program creates it

[[nodiscard]] std::filesystem::path HighScoresPath(const std::filesystem::path& programDir);

// The two calls of the system on which the file's safety rests: link gives a
// new file its name only where no file stands, and fsync puts a write on the
// disk before the file is closed. Both answer as the system does, 0 or -1 with
// errno set. The program uses the system's own; a test hands in its own to
// play a file system without hard links or a program that makes the file
// meanwhile, or to see the flush.
struct FileSystemCalls {
    std::function<int(const char* existing, const char* newName)> Link = ::link;
    std::function<int(int descriptor)> Sync = ::fsync;
};

// Reads record 1 into destination, which changes only when the whole read
// succeeded. A missing file is first created as the initial file, 544 zero
// bytes, so the read then yields the all-zero table; an existing file shorter
// than 544 bytes fails with IoErrorCode::ReadBeyondEnd and is left as it is.
void ReadHighScores(const std::filesystem::path& programDir, HighScoreTable& destination,
                    const FileSystemCalls& calls = {});

// Writes table into record 1, creating the file when it is missing; bytes
// before the record that a short file lacks read as zeros afterwards.
void WriteHighScores(const std::filesystem::path& programDir, const HighScoreTable& table,
                     const FileSystemCalls& calls = {});

// Start-up: writes table as a new file when none exists; an existing file is
// neither read nor changed.
void EnsureHighScoreFile(const std::filesystem::path& programDir, const HighScoreTable& table,
                         const FileSystemCalls& calls = {});
