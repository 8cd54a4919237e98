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
#include <utility>

#include "files/FileDescriptor.h"
#include "files/IoError.h"

namespace {

// Other programs may read and write the file at the same time; only the
// store of a result locks it against other copies of the game, and only for
// that moment (UpdateHighScores).
constexpr int OpenExisting = O_RDWR;
constexpr int CreateNew = O_RDWR | O_CREAT | O_EXCL;

using FileImage = std::array<std::byte, HighScoreFileSize>;

// The columns of numbers, each with its field of the record.
template <class Table>
auto NumberColumns(Table& table) {
    return std::array{std::pair{&table.Scores, HighScoreLayout::Scores}, std::pair{&table.Levels, HighScoreLayout::Levels},
                      std::pair{&table.LineCounts, HighScoreLayout::LineCounts},
                      std::pair{&table.TickCounts, HighScoreLayout::TickCounts}};
}

// The bytes of one field of a record.
template <class Record>
auto FieldBytes(Record& record, HighScoreField field) {
    return std::span(record).subspan(static_cast<std::size_t>(field.Offset), static_cast<std::size_t>(field.Size));
}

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
    const HighScoreRecord record = EncodeRecord(table);
    std::copy(record.begin(), record.end(), image.begin() + HighScoreTableOffset);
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

// What a transfer needs of the existing file: every transfer opens it for
// writing too, but one that only shows the table makes do with reading.
enum class Access { ReadWrite, ReadingWillDo };

// The reasons for which a file that exists can be read but not written: its
// permissions, an immutable file, a read-only mount.
bool MayOnlyBeRead(int openError) {
    return openError == EACCES || openError == EPERM || openError == EROFS;
}

FileDescriptor OpenExistingFile(const std::filesystem::path& path, Access access) {
    FileDescriptor file(path, OpenExisting);
    if (file.IsOpen() || access == Access::ReadWrite || !MayOnlyBeRead(file.Error())) return file;
    return FileDescriptor(path, O_RDONLY);
}

// The table a new file holds: what the caller's transfer would have left in
// record 1 of a file of zeros. Asked for only when there is no file.
using NewTable = std::function<HighScoreTable()>;

// Opens the existing file for a transfer. When there is none, it makes the
// file with the new table in record 1 instead and returns nothing.
std::optional<FileDescriptor> OpenOrCreate(const std::filesystem::path& path, const NewTable& newTable,
                                           const FileSystemCalls& calls, Access access = Access::ReadWrite) {
    FileDescriptor existing = OpenExistingFile(path, access);
    if (existing.IsOpen()) return existing;
    if (existing.Error() != ENOENT) FailNotOpen();
    if (CreateIfMissing(path, newTable(), calls)) return std::nullopt;

    // Another program made the file since the first look, or the name is a
    // link that points nowhere: one more open tells which.
    FileDescriptor appeared = OpenExistingFile(path, access);
    if (!appeared.IsOpen()) FailNotOpen();
    return appeared;
}

HighScoreTable InitialTable() {
    return {};
}

// Errors of the lock that say this file system keeps no locks at all (NFS
// without its lock service, some FUSE file systems, a kernel without locks
// of open files) rather than that another holds one.
bool NoLocksHere(int lockError) {
    return lockError == ENOLCK || lockError == EOPNOTSUPP || lockError == ENOSYS || lockError == EINVAL;
}

// Waits for a lock that another copy holds while it stores, which takes a
// moment; one that stays held longer belongs to something stuck.
void LockAgainstOtherCopies(const FileDescriptor& file, const WaitMs& wait, const FileSystemCalls& calls) {
    for (int waited = 0;; waited += LockRetryMs) {
        if (calls.Lock(file.Get()) == 0) return;
        const int error = errno;
        if (NoLocksHere(error)) return;
        if (error != EAGAIN && error != EACCES) FailWithSystemError(error);
        if (waited >= LockWaitMs) throw HighScoreIoError(IoErrorCode::LockViolation);
        wait(LockRetryMs);
    }
}

// Reads record 1 of an open file, or fails as the read of the file does.
HighScoreTable ReadRecord(const FileDescriptor& file) {
    HighScoreRecord record{};
    const std::ptrdiff_t got = ReadAt(file, record, HighScoreTableOffset);
    if (got < 0) FailWithSystemError(static_cast<int>(-got));
    if (got < HighScoreRecordSize) throw HighScoreIoError(IoErrorCode::ReadBeyondEnd);
    return DecodeRecord(record);
}

void ReadInto(const std::filesystem::path& folder, HighScoreTable& destination, const FileSystemCalls& calls,
              Access access) {
    std::optional<FileDescriptor> file = OpenOrCreate(HighScoresPath(folder), InitialTable, calls, access);
    if (!file) {
        destination = HighScoreTable{};
        return;
    }
    const HighScoreTable table = ReadRecord(*file);
    // Closed before the copy, so that a failing close leaves the destination as it was.
    CloseChecked(*file);
    destination = table;
}

void WriteRecord(FileDescriptor& file, const HighScoreTable& table, const FileSystemCalls& calls) {
    const int error = WriteAllAt(file, EncodeRecord(table), HighScoreTableOffset);
    if (error != 0) FailWithSystemError(error);
    SyncAndClose(file, calls);
}

}  // namespace

std::filesystem::path HighScoresPath(const std::filesystem::path& folder) {
    return folder / "highscores.dat";
}

int LockWholeFile(int descriptor) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;  // from byte 0 to the end, however long the file grows
    // A lock of the open file, not of the process: the game's other reads
    // and writes of the file, each with an open of its own, neither take it
    // over nor end it.
    return ::fcntl(descriptor, F_OFD_SETLK, &whole);
}

void ReadHighScores(const std::filesystem::path& folder, HighScoreTable& destination,
                    const FileSystemCalls& calls) {
    ReadInto(folder, destination, calls, Access::ReadWrite);
}

void ReadHighScoresToShow(const std::filesystem::path& folder, HighScoreTable& destination,
                          const FileSystemCalls& calls) {
    ReadInto(folder, destination, calls, Access::ReadingWillDo);
}

void WriteHighScores(const std::filesystem::path& folder, const HighScoreTable& table,
                     const FileSystemCalls& calls) {
    std::optional<FileDescriptor> file = OpenOrCreate(HighScoresPath(folder), [&] { return table; }, calls);
    if (file) WriteRecord(*file, table, calls);
}

HighScoreTable UpdateHighScores(const std::filesystem::path& folder, const HighScoreChange& change,
                                const WaitMs& wait, const FileSystemCalls& calls) {
    // Where there is no file yet, the new one is made whole with the change
    // made to the initial table, as a write makes a missing file: no other
    // copy can have stored into a file that did not exist. Should another
    // copy make the file meanwhile, the change goes to its file instead.
    HighScoreTable made = InitialTable();
    const auto changeInitial = [&] {
        if (!change(made)) made = InitialTable();
        return made;
    };
    std::optional<FileDescriptor> file = OpenOrCreate(HighScoresPath(folder), changeInitial, calls);
    if (!file) return made;

    LockAgainstOtherCopies(*file, wait, calls);
    HighScoreTable table = ReadRecord(*file);
    // The close that ends either branch ends the lock too; so does the
    // descriptor's own close when an error leaves early.
    if (change(table))
        WriteRecord(*file, table, calls);
    else
        CloseChecked(*file);
    return table;
}

void EnsureHighScoreFile(const std::filesystem::path& folder, const HighScoreTable& table,
                         const FileSystemCalls& calls) {
    CreateIfMissing(HighScoresPath(folder), table, calls);
}

HighScoreRecord EncodeRecord(const HighScoreTable& table) {
    HighScoreRecord record{};
    auto names = FieldBytes(record, HighScoreLayout::Names).begin();
    for (const auto& slot : table.Names)
        for (const std::uint8_t byte : slot) *names++ = std::byte{byte};
    auto padding = FieldBytes(record, HighScoreLayout::Padding).begin();
    for (const std::uint8_t byte : table.Padding) *padding++ = std::byte{byte};
    for (const auto& [column, field] : NumberColumns(table)) {
        auto out = FieldBytes(record, field).begin();
        for (const std::int32_t number : *column) {
            const auto bits = static_cast<std::uint32_t>(number);
            for (int shift = 0; shift < 8 * HighScoreLayout::NumberSize; shift += 8)
                *out++ = static_cast<std::byte>(bits >> shift);
        }
    }
    return record;
}

HighScoreTable DecodeRecord(std::span<const std::byte, HighScoreRecordSize> record) {
    HighScoreTable table;
    auto names = FieldBytes(record, HighScoreLayout::Names).begin();
    for (auto& slot : table.Names)
        for (std::uint8_t& byte : slot) byte = std::to_integer<std::uint8_t>(*names++);
    auto padding = FieldBytes(record, HighScoreLayout::Padding).begin();
    for (std::uint8_t& byte : table.Padding) byte = std::to_integer<std::uint8_t>(*padding++);
    for (const auto& [column, field] : NumberColumns(table)) {
        auto in = FieldBytes(record, field).begin();
        for (std::int32_t& number : *column) {
            std::uint32_t bits = 0;
            for (int shift = 0; shift < 8 * HighScoreLayout::NumberSize; shift += 8)
                bits |= std::to_integer<std::uint32_t>(*in++) << shift;
            number = static_cast<std::int32_t>(bits);
        }
    }
    return table;
}
