#include "highscores/HighScoreFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <span>
#include <system_error>

#include "highscores/FileDescriptor.h"
#include "highscores/IoError.h"

namespace {

// Other programs may read and write the file at the same time: no lock is taken.
constexpr int OpenExisting = O_RDWR;
constexpr int CreateNew = O_RDWR | O_CREAT | O_EXCL;

using FileImage = std::array<std::byte, HighScoreFileSize>;

[[noreturn]] void FailWithSystemError(int systemError) {
    throw HighScoreIoError(IoErrorCodeOf(systemError));
}

// Whatever the system says, a file that can be neither opened nor created is
// reported with the one code for a file that is not open.
[[noreturn]] void FailNotOpen() {
    throw HighScoreIoError(IoErrorCode::FileNotOpen);
}

void CloseChecked(FileDescriptor& file) {
    if (const int error = file.Close(); error != 0) FailWithSystemError(error);
}

// A result is saved when the game ends, and a power cut right after
// "GAME OVER" must not take it away again: the table goes to the disk before
// the file is closed. A device in the file's place that cannot be flushed
// (EINVAL, EROFS) has nothing to lose.
void SyncAndClose(FileDescriptor& file) {
    if (::fsync(file.Get()) != 0 && errno != EINVAL && errno != EROFS) FailWithSystemError(errno);
    CloseChecked(file);
}

// Writes the whole new file in one go: record 0 zero, record 1 the table.
void WriteNewFile(FileDescriptor& file, const std::filesystem::path& path, const HighScoreTable& table) {
    FileImage image{};
    std::memcpy(image.data() + HighScoreTableOffset, &table, sizeof table);
    if (const int error = WriteAllAt(file, image, 0); error != 0) {
        // A half-written new file would fail every later read as too short;
        // without it the next attempt simply starts afresh. The file is ours:
        // it was created exclusively.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        FailWithSystemError(error);
    }
    SyncAndClose(file);
}

// Makes the file holding table when none exists; true when it did. An
// existing file is neither opened nor changed.
bool CreateIfMissing(const std::filesystem::path& path, const HighScoreTable& table) {
    FileDescriptor created(path, CreateNew);
    if (!created.IsOpen()) {
        if (created.Error() == EEXIST) return false;
        FailNotOpen();
    }
    WriteNewFile(created, path, table);
    return true;
}

// Opens the existing file for a transfer. When there is none, it makes the
// file with initial in record 1 instead and returns nothing: the new file then
// holds just what the caller's transfer would have left in it.
std::optional<FileDescriptor> OpenOrCreate(const std::filesystem::path& path, const HighScoreTable& initial) {
    FileDescriptor existing(path, OpenExisting);
    if (existing.IsOpen()) return existing;
    if (existing.Error() != ENOENT) FailNotOpen();
    if (CreateIfMissing(path, initial)) return std::nullopt;

    // Another program made the file since the first look, or the name is a
    // link that points nowhere: one more open tells which.
    FileDescriptor appeared(path, OpenExisting);
    if (!appeared.IsOpen()) FailNotOpen();
    return appeared;
}

}  // namespace

HighScoreIoError::HighScoreIoError(int code) : std::runtime_error(IoErrorText(code)), ErrorCode(code) {}

std::filesystem::path HighScoresPath(const std::filesystem::path& programDir) {
    return programDir / "highscores.dat";
}

void ReadHighScores(const std::filesystem::path& programDir, HighScoreTable& destination) {
    std::optional<FileDescriptor> file = OpenOrCreate(HighScoresPath(programDir), HighScoreTable{});
    if (!file) {
        destination = HighScoreTable{};
        return;
    }

    std::array<std::byte, HighScoreRecordSize> record{};
    const std::ptrdiff_t got = ReadAt(*file, record, HighScoreTableOffset);
    if (got < 0) FailWithSystemError(static_cast<int>(-got));
    if (got < HighScoreRecordSize) throw HighScoreIoError(IoErrorCode::ReadBeyondEnd);
    // Closed before the copy, so that a failing close leaves the destination as it was.
    CloseChecked(*file);

    std::memcpy(&destination, record.data(), sizeof destination);
}

void WriteHighScores(const std::filesystem::path& programDir, const HighScoreTable& table) {
    std::optional<FileDescriptor> file = OpenOrCreate(HighScoresPath(programDir), table);
    if (!file) return;

    const int error = WriteAllAt(*file, std::as_bytes(std::span(&table, 1)), HighScoreTableOffset);
    if (error != 0) FailWithSystemError(error);
    SyncAndClose(*file);
}

void EnsureHighScoreFile(const std::filesystem::path& programDir, const HighScoreTable& table) {
    CreateIfMissing(HighScoresPath(programDir), table);
}
