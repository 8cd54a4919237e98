#include "highscores/HighScoreFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <span>
#include <string>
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
void SyncAndClose(FileDescriptor& file, const FileSystemCalls& calls) {
    if (calls.Sync(file.Get()) != 0 && errno != EINVAL && errno != EROFS) FailWithSystemError(errno);
    CloseChecked(file);
}

// Writes the whole new file in one go: record 0 zero, record 1 the table.
void WriteNewFile(FileDescriptor& file, const HighScoreTable& table, const FileSystemCalls& calls) {
    FileImage image{};
    std::memcpy(image.data() + HighScoreTableOffset, &table, sizeof table);
    if (const int error = WriteAllAt(file, image, 0); error != 0) FailWithSystemError(error);
    SyncAndClose(file, calls);
}

// The name a new file is written under before it takes its real one. It is
// removed on every way out of CreateIfMissing, so none is ever left behind
// but by a kill in between, and the next attempt of this process id reuses it.
class ScratchName {
public:
    explicit ScratchName(const std::filesystem::path& path)
        : Name(path.string() + ".new-" + std::to_string(::getpid())) {
        ::unlink(Name.c_str());
    }
    ~ScratchName() { ::unlink(Name.c_str()); }
    ScratchName(const ScratchName&) = delete;
    ScratchName& operator=(const ScratchName&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const { return Name; }

private:
    std::filesystem::path Name;
};

// Makes the file holding table when none exists; true when it did. An
// existing file is neither opened nor changed. The new file is written whole
// under a scratch name and then linked to its real name, which fails when the
// name exists: so highscores.dat never stands there short, not even after a
// kill or a power cut in the middle, when every later read would fail on it.
bool CreateIfMissing(const std::filesystem::path& path, const HighScoreTable& table, const FileSystemCalls& calls) {
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0) return false;
    if (errno != ENOENT) FailNotOpen();

    const ScratchName scratch(path);
    FileDescriptor created(scratch.Path(), CreateNew);
    if (!created.IsOpen()) FailNotOpen();
    WriteNewFile(created, table, calls);
    if (calls.Link(scratch.Path().c_str(), path.c_str()) == 0) return true;
    if (errno == EEXIST) return false;
    // A file system without hard links: the file is made in place instead.
    if (errno != EPERM && errno != EOPNOTSUPP) FailWithSystemError(errno);
    FileDescriptor inPlace(path, CreateNew);
    if (!inPlace.IsOpen()) {
        if (inPlace.Error() == EEXIST) return false;
        FailNotOpen();
    }
    try {
        WriteNewFile(inPlace, table, calls);
    } catch (const HighScoreIoError&) {
        // Without it the next attempt simply starts afresh; the file is ours,
        // made exclusively.
        ::unlink(path.c_str());
        throw;
    }
    return true;
}

// Opens the existing file for a transfer. When there is none, it makes the
// file with initial in record 1 instead and returns nothing: the new file then
// holds just what the caller's transfer would have left in it.
std::optional<FileDescriptor> OpenOrCreate(const std::filesystem::path& path, const HighScoreTable& initial,
                                           const FileSystemCalls& calls) {
    FileDescriptor existing(path, OpenExisting);
    if (existing.IsOpen()) return existing;
    if (existing.Error() != ENOENT) FailNotOpen();
    if (CreateIfMissing(path, initial, calls)) return std::nullopt;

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

void ReadHighScores(const std::filesystem::path& programDir, HighScoreTable& destination,
                    const FileSystemCalls& calls) {
    std::optional<FileDescriptor> file = OpenOrCreate(HighScoresPath(programDir), HighScoreTable{}, calls);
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

void WriteHighScores(const std::filesystem::path& programDir, const HighScoreTable& table,
                     const FileSystemCalls& calls) {
    std::optional<FileDescriptor> file = OpenOrCreate(HighScoresPath(programDir), table, calls);
    if (!file) return;

    const int error = WriteAllAt(*file, std::as_bytes(std::span(&table, 1)), HighScoreTableOffset);
    if (error != 0) FailWithSystemError(error);
    SyncAndClose(*file, calls);
}

void EnsureHighScoreFile(const std::filesystem::path& programDir, const HighScoreTable& table,
                         const FileSystemCalls& calls) {
    CreateIfMissing(HighScoresPath(programDir), table, calls);
}
