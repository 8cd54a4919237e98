// highscores.dat: the table in bytes 272 to 543, everything else kept, every
// failure reported with its code and German text, no file left open.

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <ostream>

#include <gtest/gtest.h>

#include "files/IoError.h"
#include "highscores/HighScoreFile.h"
#include "highscores/HighScoreNames.h"
#include "tests/files/ProgramFolder.h"
#include "tests/highscores/RecordBytes.h"

namespace {

using namespace std::string_literals;

// Bytes that differ from their neighbours and from zero in most places, so a
// byte read or written at the wrong offset shows.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + 3) % 256);
    return bytes;
}

HighScoreTable TableFrom(std::string_view bytes) {
    return DecodeRecord(std::as_bytes(std::span<const char, HighScoreRecordSize>(bytes.data(), HighScoreRecordSize)));
}

// Makes folder a read-only mount in a mount namespace of this process alone,
// as root or, where the system allows it, in a user namespace of its own.
// The mount keeps the flags that a mount inside a user namespace may not drop.
bool MountReadOnly(const std::filesystem::path& folder) {
    if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    struct statvfs flags {};
    if (::statvfs(folder.c_str(), &flags) != 0) return false;
    unsigned long kept = 0;
    for (const auto& [statFlag, mountFlag] : {std::pair{ST_NOSUID, MS_NOSUID}, std::pair{ST_NODEV, MS_NODEV},
                                             std::pair{ST_NOEXEC, MS_NOEXEC}, std::pair{ST_NOATIME, MS_NOATIME},
                                             std::pair{ST_NODIRATIME, MS_NODIRATIME},
                                             std::pair{ST_RELATIME, MS_RELATIME}})
        if ((flags.f_flag & statFlag) != 0) kept |= mountFlag;
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | kept, nullptr) == 0;
}

enum class OnReadOnlyMount { Passed, Failed, NoMount };

// Runs check in a child process that sees folder as a read-only mount; the
// test itself keeps the folder as it was.
template <class Check>
OnReadOnlyMount RunOnReadOnlyMount(const std::filesystem::path& folder, Check&& check) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (!MountReadOnly(folder)) ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return OnReadOnlyMount::Failed;
    switch (WEXITSTATUS(status)) {
        case 0: return OnReadOnlyMount::Passed;
        case 2: return OnReadOnlyMount::NoMount;
        default: return OnReadOnlyMount::Failed;
    }
}

// A table as a game leaves it: names with old bytes behind them, padding that
// is not zero, and negative numbers.
HighScoreTable SampleTable() {
    HighScoreTable table = TableFrom(Pattern(HighScoreRecordSize));
    for (int rank = 1; rank <= HighScoreRanks; ++rank) {
        SetHighScoreName(table, rank, "Spieler " + std::to_string(rank));
        table.Scores[rank - 1] = 1000 - 150 * rank;
        table.Levels[rank - 1] = rank;
        table.LineCounts[rank - 1] = -rank;
        table.TickCounts[rank - 1] = INT32_MAX - rank;
    }
    table.Scores[9] = INT32_MIN;
    table.Padding = {0xAB, 0xCD};
    return table;
}

const std::string InitialFile(HighScoreFileSize, '\0');

template <class Operation>
void ExpectIoError(Operation&& operation, int code, std::string_view text) {
    try {
        operation();
        ADD_FAILURE() << "no error, expected " << code << " " << text;
    } catch (const HighScoreIoError& error) {
        EXPECT_EQ(error.Code(), code);
        EXPECT_EQ(error.what(), text);
    }
}

class HighScoreFileTest : public ProgramFolderTest {
protected:
    const std::filesystem::path File = HighScoresPath(Folder.Path());
    HighScoreTable Table = SampleTable();
};

TEST_F(HighScoreFileTest, LivesBesideTheProgram) {
    EXPECT_EQ(HighScoresPath("/opt/spiel"), std::filesystem::path("/opt/spiel/highscores.dat"));
}

TEST_F(HighScoreFileTest, ReadOfMissingFileCreatesTheInitialFileAndReadsTheZeroTable) {
    ReadHighScores(Folder.Path(), Table);
    EXPECT_EQ(BytesOf(Table), std::string(HighScoreRecordSize, '\0'));
    EXPECT_EQ(ReadBytes(File), InitialFile);
}

TEST_F(HighScoreFileTest, WriteOfMissingFileLeavesRecordZeroZero) {
    WriteHighScores(Folder.Path(), Table);
    EXPECT_EQ(ReadBytes(File), std::string(HighScoreRecordSize, '\0') + BytesOf(Table));
}

TEST_F(HighScoreFileTest, StartUpCreatesTheInitialFileOnlyWhenMissing) {
    EnsureHighScoreFile(Folder.Path(), HighScoreTable{});
    EXPECT_EQ(ReadBytes(File), InitialFile);

    WriteBytes(File, "kurz");
    EnsureHighScoreFile(Folder.Path(), HighScoreTable{});
    EXPECT_EQ(ReadBytes(File), "kurz");
}

// Files found in the folder, by their length; each holds Pattern(length).
struct ExistingFile {
    const char* Name;
    std::size_t Size;
};
// Shown by name in test listings instead of as raw bytes.
void PrintTo(const ExistingFile& c, std::ostream* out) {
    *out << c.Name;
}

constexpr std::array ExistingFiles{
    ExistingFile{"Empty", 0},        ExistingFile{"Bytes100", 100},  ExistingFile{"Bytes543", 543},
    ExistingFile{"Bytes544", 544},   ExistingFile{"Bytes545", 545},  ExistingFile{"FourKiB", 4096},
};

class ExistingFileTest : public HighScoreFileTest, public testing::WithParamInterface<ExistingFile> {
protected:
    void SetUp() override { WriteBytes(File, Original); }
    const std::string Original = Pattern(GetParam().Size);
};

TEST_P(ExistingFileTest, ReadTakesRecordOneOrFailsBeyondTheEndLeavingAllAsItWas) {
    const HighScoreTable before = Table;
    if (Original.size() < static_cast<std::size_t>(HighScoreFileSize)) {
        ExpectIoError([&] { ReadHighScores(Folder.Path(), Table); }, 100, "Versuch hinter dem Dateiende zu lesen");
        EXPECT_EQ(BytesOf(Table), BytesOf(before));
    } else {
        ReadHighScores(Folder.Path(), Table);
        EXPECT_EQ(BytesOf(Table), Original.substr(HighScoreTableOffset, HighScoreRecordSize));
    }
    EXPECT_EQ(ReadBytes(File), Original);
}

TEST_P(ExistingFileTest, WriteReplacesRecordOneOnlyAndNeverShortens) {
    std::string expected = Original;
    expected.resize(std::max(expected.size(), static_cast<std::size_t>(HighScoreFileSize)), '\0');
    expected.replace(HighScoreTableOffset, HighScoreRecordSize, BytesOf(Table));

    WriteHighScores(Folder.Path(), Table);
    EXPECT_EQ(ReadBytes(File), expected);
}

TEST_P(ExistingFileTest, StartUpLeavesItUntouched) {
    EnsureHighScoreFile(Folder.Path(), HighScoreTable{});
    EXPECT_EQ(ReadBytes(File), Original);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ExistingFileTest, testing::ValuesIn(ExistingFiles),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(HighScoreFileTest, RecordZeroIsNeitherReadNorWritten) {
    const std::string recordZero(HighScoreRecordSize, '\xFF');
    WriteBytes(File, recordZero + std::string(HighScoreRecordSize, '\0'));

    ReadHighScores(Folder.Path(), Table);
    EXPECT_EQ(BytesOf(Table), std::string(HighScoreRecordSize, '\0'));

    WriteHighScores(Folder.Path(), SampleTable());
    EXPECT_EQ(ReadBytes(File), recordZero + BytesOf(SampleTable()));
}

// Field by field at their places in the record, the numbers lowest byte
// first, on a machine of either byte order.
TEST_F(HighScoreFileTest, NumbersAreSignedLittleEndianAndComeBackAsWritten) {
    WriteHighScores(Folder.Path(), Table);
    const std::string bytes = ReadBytes(File);
    EXPECT_EQ(bytes.substr(HighScoreTableOffset + 11, 10), "\x09Spieler 2"s);              // name of rank 2
    EXPECT_EQ(bytes.substr(HighScoreTableOffset + 112 + 4 * 9, 4), "\x00\x00\x00\x80"s);  // Scores[10]
    EXPECT_EQ(bytes.substr(HighScoreTableOffset + 152 + 4, 4), "\x02\x00\x00\x00"s);      // Levels[2]
    EXPECT_EQ(bytes.substr(HighScoreTableOffset + 192, 4), "\xFF\xFF\xFF\xFF"s);           // LineCounts[1]
    EXPECT_EQ(bytes.substr(HighScoreTableOffset + 232 + 4 * 9, 4), "\xF5\xFF\xFF\x7F"s);  // TickCounts[10]
    EXPECT_EQ(bytes.substr(HighScoreTableOffset + 110, 2), "\xAB\xCD"s);                   // padding

    HighScoreTable read{};
    ReadHighScores(Folder.Path(), read);
    EXPECT_EQ(BytesOf(read), BytesOf(Table));
    EXPECT_EQ(read.Scores[9], INT32_MIN);
    EXPECT_EQ(read.LineCounts[0], -1);
}

TEST_F(HighScoreFileTest, NameLengthAboveTenReadsAsTenAndStaysInItsSlot) {
    struct Case {
        unsigned char LengthByte;
        const char* Name;
    };
    constexpr std::array cases{Case{0, ""}, Case{10, "ABCDEFGHIJ"}, Case{11, "ABCDEFGHIJ"}, Case{255, "ABCDEFGHIJ"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.LengthByte));
        std::string file = Pattern(HighScoreFileSize);
        file.replace(HighScoreTableOffset, 2 * NameSlotSize, std::string(1, static_cast<char>(c.LengthByte)) +
                                                                 "ABCDEFGHIJ" + "\x03XYZ-------");
        WriteBytes(File, file);
        ReadHighScores(Folder.Path(), Table);
        EXPECT_EQ(HighScoreName(Table, 1), c.Name);
        EXPECT_EQ(HighScoreName(Table, 2), "XYZ");
    }
}

TEST_F(HighScoreFileTest, NamesBeyondAsciiAreWindows1252OnDiskAndComeBackUnchanged) {
    constexpr std::array<std::string_view, 5> names{"Jürgen", "Straße", "€uro", "Œuvre", "Ärger über"};
    constexpr std::array<std::string_view, 5> slots{"\x06J\xFCrgen", "\x06Stra\xDF" "e", "\x04\x80uro",
                                                    "\x05\x8Cuvre", "\x0A\xC4rger \xFC" "ber"};
    for (int rank = 1; rank <= 5; ++rank) SetHighScoreName(Table, rank, names[rank - 1]);
    WriteHighScores(Folder.Path(), Table);

    const std::string bytes = ReadBytes(File);
    HighScoreTable read{};
    ReadHighScores(Folder.Path(), read);
    for (int rank = 1; rank <= 5; ++rank) {
        const std::string_view slot = slots[rank - 1];
        EXPECT_EQ(bytes.substr(HighScoreTableOffset + NameSlotSize * (rank - 1), slot.size()), slot);
        EXPECT_EQ(HighScoreName(read, rank), names[rank - 1]);
    }
}

// The system's error numbers, the codes they are reported with, and the texts.
struct ErrorCase {
    int SystemError;
    int Code;
    const char* Text;
};
constexpr std::array ErrorCases{
    ErrorCase{ENOENT, 2, "Datei nicht gefunden"},
    ErrorCase{ENAMETOOLONG, 3, "Ungültiger Dateiname"},
    ErrorCase{EINVAL, 3, "Ungültiger Dateiname"},
    ErrorCase{ENOTDIR, 3, "Ungültiger Dateiname"},
    ErrorCase{ELOOP, 3, "Ungültiger Dateiname"},
    ErrorCase{EMFILE, 4, "Zu viele geöffnete Dateien"},
    ErrorCase{ENFILE, 4, "Zu viele geöffnete Dateien"},
    ErrorCase{EACCES, 5, "Dateizugriff verweigert"},
    ErrorCase{EPERM, 5, "Dateizugriff verweigert"},
    ErrorCase{EROFS, 5, "Dateizugriff verweigert"},
    ErrorCase{EISDIR, 5, "Dateizugriff verweigert"},
    ErrorCase{ENOSPC, 101, "Zu wenig Speicherplatz"},
    ErrorCase{EDQUOT, 101, "Zu wenig Speicherplatz"},
    ErrorCase{EBADF, EBADF, "E/A-Fehler 9"},
    ErrorCase{EFBIG, EFBIG, "E/A-Fehler 27"},
    // Numbers that would read as one of the codes above are a device failure.
    ErrorCase{EIO, 31, "E/A-Fehler 31"},
    ErrorCase{ENETDOWN, 31, "E/A-Fehler 31"},
    ErrorCase{ENETUNREACH, 31, "E/A-Fehler 31"},
    ErrorCase{ECONNABORTED, 31, "E/A-Fehler 31"},
};

TEST(IoErrorTest, SystemErrorsMapToCodesWithGermanTexts) {
    for (const ErrorCase& c : ErrorCases) {
        SCOPED_TRACE(c.SystemError);
        EXPECT_EQ(IoErrorCodeOf(c.SystemError), c.Code);
        EXPECT_EQ(IoErrorText(c.Code), c.Text);
    }
}

TEST(IoErrorTest, CodesOfTheFileItselfHaveTheirTexts) {
    EXPECT_EQ(IoErrorText(100), "Versuch hinter dem Dateiende zu lesen");
    EXPECT_EQ(IoErrorText(101), "Zu wenig Speicherplatz");
    EXPECT_EQ(IoErrorText(103), "E/A-Fehler 103");
    const HighScoreIoError error(101);
    EXPECT_EQ(error.Code(), 101);
    EXPECT_STREQ(error.what(), "Zu wenig Speicherplatz");
}

TEST_F(HighScoreFileTest, FolderInPlaceOfTheFileCannotBeOpened) {
    std::filesystem::create_directory(File);
    const HighScoreTable before = Table;
    ExpectIoError([&] { ReadHighScores(Folder.Path(), Table); }, 103, "E/A-Fehler 103");
    ExpectIoError([&] { WriteHighScores(Folder.Path(), Table); }, 103, "E/A-Fehler 103");
    EnsureHighScoreFile(Folder.Path(), HighScoreTable{});  // something is there: start-up leaves it
    EXPECT_EQ(BytesOf(Table), BytesOf(before));
    EXPECT_TRUE(std::filesystem::is_empty(File));
}

TEST_F(HighScoreFileTest, ReadOnlyFileIsShownButCannotBeOpenedToStoreAndStaysUnchanged) {
    // The read before a store opens the file for writing too, so it fails as
    // the store would; the read that only shows the table needs no more than
    // reading.
    const std::string original = Pattern(HighScoreFileSize);
    WriteBytes(File, original);
    std::filesystem::permissions(File, std::filesystem::perms(0444));
    const HighScoreTable before = Table;
    HighScoreTable shown{};

    const bool ran = AsOrdinaryUser([&] {
        ExpectIoError([&] { ReadHighScores(Folder.Path(), Table); }, 103, "E/A-Fehler 103");
        ExpectIoError([&] { WriteHighScores(Folder.Path(), Table); }, 103, "E/A-Fehler 103");
        ExpectIoError([&] { UpdateHighScores(Folder.Path(), [](HighScoreTable&) { return true; }, [](int) {}); },
                      103, "E/A-Fehler 103");
        EnsureHighScoreFile(Folder.Path(), HighScoreTable{});
        ReadHighScoresToShow(Folder.Path(), shown);
    });
    if (!ran) GTEST_SKIP() << RootCannotSwitchUser;
    EXPECT_EQ(BytesOf(Table), BytesOf(before));
    EXPECT_EQ(BytesOf(shown), original.substr(HighScoreTableOffset, HighScoreRecordSize));
    EXPECT_EQ(ReadBytes(File), original);
}

// The read that shows the table falls back to reading alone only for a file
// that exists and may not be written; everything else fails or is made as
// for the read before a store.
TEST_F(HighScoreFileTest, ReadToShowOpensForReadingOnlyAFileThatMayOnlyBeRead) {
    HighScoreTable shown = Table;
    ReadHighScoresToShow(Folder.Path(), shown);
    EXPECT_EQ(ReadBytes(File), InitialFile) << "a missing file is made as at every read";
    EXPECT_EQ(BytesOf(shown), std::string(HighScoreRecordSize, '\0'));

    WriteBytes(File, Pattern(400));
    ExpectIoError([&] { ReadHighScoresToShow(Folder.Path(), shown); }, 100, "Versuch hinter dem Dateiende zu lesen");

    std::filesystem::remove(File);
    std::filesystem::create_directory(File);
    ExpectIoError([&] { ReadHighScoresToShow(Folder.Path(), shown); }, 103, "E/A-Fehler 103");
    std::filesystem::remove(File);

    std::filesystem::permissions(Folder.Path(), std::filesystem::perms(0555));
    const bool ran = AsOrdinaryUser(
        [&] { ExpectIoError([&] { ReadHighScoresToShow(Folder.Path(), shown); }, 103, "E/A-Fehler 103"); });
    if (!ran) GTEST_SKIP() << RootCannotSwitchUser;
    EXPECT_TRUE(std::filesystem::is_empty(Folder.Path()));
    EXPECT_EQ(BytesOf(shown), std::string(HighScoreRecordSize, '\0'));
}

// A table on a read-only mount (a shared disk, a live system) is shown as it
// stands, as one the player may not write; a store there fails as ever.
TEST_F(HighScoreFileTest, ReadToShowShowsATableOnAReadOnlyMount) {
    const std::string original = Pattern(HighScoreFileSize);
    WriteBytes(File, original);
    const OnReadOnlyMount result = RunOnReadOnlyMount(Folder.Path(), [&] {
        HighScoreTable shown{};
        try {
            ReadHighScoresToShow(Folder.Path(), shown);
        } catch (const HighScoreIoError& error) {
            std::fprintf(stderr, "the table to show: %s\n", error.what());
            return false;
        }
        try {
            WriteHighScores(Folder.Path(), shown);
            std::fprintf(stderr, "a write on the read-only mount succeeded\n");
            return false;
        } catch (const HighScoreIoError& error) {
            if (error.Code() != IoErrorCode::FileNotOpen) return false;
        }
        return BytesOf(shown) == original.substr(HighScoreTableOffset, HighScoreRecordSize);
    });
    if (result == OnReadOnlyMount::NoMount) GTEST_SKIP() << "this system makes no mount namespace for the test";
    EXPECT_EQ(result, OnReadOnlyMount::Passed) << "the child process says why, above";
    EXPECT_EQ(ReadBytes(File), original);
}

TEST_F(HighScoreFileTest, ReadOnlyFolderCannotTakeANewFile) {
    std::filesystem::permissions(Folder.Path(), std::filesystem::perms(0555));
    const HighScoreTable before = Table;

    const bool ran = AsOrdinaryUser([&] {
        ExpectIoError([&] { ReadHighScores(Folder.Path(), Table); }, 103, "E/A-Fehler 103");
        ExpectIoError([&] { WriteHighScores(Folder.Path(), Table); }, 103, "E/A-Fehler 103");
        ExpectIoError([&] { EnsureHighScoreFile(Folder.Path(), HighScoreTable{}); }, 103, "E/A-Fehler 103");
    });
    if (!ran) GTEST_SKIP() << RootCannotSwitchUser;
    EXPECT_EQ(BytesOf(Table), BytesOf(before));
    EXPECT_TRUE(std::filesystem::is_empty(Folder.Path()));
}

TEST_F(HighScoreFileTest, ReadOnlyFolderStillServesAnExistingWritableFile) {
    WriteBytes(File, InitialFile);
    std::filesystem::permissions(File, std::filesystem::perms(0666));
    std::filesystem::permissions(Folder.Path(), std::filesystem::perms(0555));

    HighScoreTable read = Table;
    const bool ran = AsOrdinaryUser([&] {
        EnsureHighScoreFile(Folder.Path(), HighScoreTable{});
        WriteHighScores(Folder.Path(), Table);
        ReadHighScores(Folder.Path(), read);
    });
    if (!ran) GTEST_SKIP() << RootCannotSwitchUser;
    EXPECT_EQ(ReadBytes(File), std::string(HighScoreRecordSize, '\0') + BytesOf(Table));
    EXPECT_EQ(BytesOf(read), BytesOf(Table));
}

TEST_F(HighScoreFileTest, FullDiskIsAWriteErrorAndChangesNothing) {
    std::filesystem::create_symlink("/dev/full", File);
    ExpectIoError([&] { WriteHighScores(Folder.Path(), Table); }, 101, "Zu wenig Speicherplatz");
    EXPECT_EQ(std::filesystem::read_symlink(File), "/dev/full");
}

TEST_F(HighScoreFileTest, NewFileThatCannotBeWrittenWhollyIsRemovedAgain) {
    // Left behind, a short new file would make every later read fail.
    const HighScoreTable before = Table;
    const FileSizeLimit limit(100);
    ExpectIoError([&] { ReadHighScores(Folder.Path(), Table); }, EFBIG, "E/A-Fehler 27");
    ExpectIoError([&] { EnsureHighScoreFile(Folder.Path(), HighScoreTable{}); }, EFBIG, "E/A-Fehler 27");
    EXPECT_EQ(BytesOf(Table), BytesOf(before));
    EXPECT_TRUE(std::filesystem::is_empty(Folder.Path()));
}

TEST_F(HighScoreFileTest, MissingProgramFolderCannotTakeTheFile) {
    const std::filesystem::path missing = Folder / "fehlt";
    ExpectIoError([&] { ReadHighScores(missing, Table); }, 103, "E/A-Fehler 103");
    ExpectIoError([&] { WriteHighScores(missing, Table); }, 103, "E/A-Fehler 103");
    EXPECT_TRUE(std::filesystem::is_empty(Folder.Path()));
}

TEST_F(HighScoreFileTest, BadFolderNamesCannotTakeTheFile) {
    WriteBytes(Folder / "datei", "");
    for (const std::filesystem::path& programDir : {Folder / std::string(300, 'x'), Folder / "datei"}) {
        SCOPED_TRACE(programDir.filename());
        ExpectIoError([&] { ReadHighScores(programDir, Table); }, 103, "E/A-Fehler 103");
        ExpectIoError([&] { WriteHighScores(programDir, Table); }, 103, "E/A-Fehler 103");
    }
}

// The ways that make a missing file: a read, a write, the start-up and the
// store of a result at the end of a game.
enum class Entry { Read, Write, StartUp, Store };

struct EntryCase {
    const char* Name;
    Entry Via;
};
void PrintTo(const EntryCase& c, std::ostream* out) {
    *out << c.Name;
}
constexpr std::array Entries{EntryCase{"Read", Entry::Read}, EntryCase{"Write", Entry::Write},
                             EntryCase{"StartUp", Entry::StartUp}, EntryCase{"Store", Entry::Store}};

// Whether the way in puts the caller's table into record 1.
bool Writes(Entry via) {
    return via == Entry::Write || via == Entry::Store;
}

// Reads into table, or writes it; the start-up writes the all-zero table the
// main window holds at that moment, and the store enters table whatever the
// file holds.
void Reach(Entry via, const std::filesystem::path& programDir, HighScoreTable& table, const FileSystemCalls& calls) {
    const auto enter = [&](HighScoreTable& now) {
        now = table;
        return true;
    };
    switch (via) {
    case Entry::Read: ReadHighScores(programDir, table, calls); break;
    case Entry::Write: WriteHighScores(programDir, table, calls); break;
    case Entry::StartUp: EnsureHighScoreFile(programDir, HighScoreTable{}, calls); break;
    case Entry::Store: UpdateHighScores(programDir, enter, [](int) {}, calls); break;
    }
}

// The file that a way in makes where none was.
std::string MadeFile(Entry via, const HighScoreTable& table) {
    return Writes(via) ? std::string(HighScoreRecordSize, '\0') + BytesOf(table) : InitialFile;
}

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

const std::vector<std::string> OnlyTheFile{"highscores.dat"};

// FAT and exFAT sticks and some network shares have no hard links: link()
// fails there with EPERM or EOPNOTSUPP, and the file is made in place.
class WithoutHardLinks : public HighScoreFileTest,
                         public testing::WithParamInterface<std::tuple<EntryCase, int>> {};

TEST_P(WithoutHardLinks, TheFileIsMadeInPlaceWhole) {
    const auto [c, linkError] = GetParam();
    int links = 0;
    FileSystemCalls calls;
    calls.Link = [&](const char*, const char*) {
        ++links;
        errno = linkError;
        return -1;
    };

    Reach(c.Via, Folder.Path(), Table, calls);

    EXPECT_EQ(links, 1);
    EXPECT_EQ(ReadBytes(File), MadeFile(c.Via, Table));
    EXPECT_EQ(NamesIn(Folder.Path()), OnlyTheFile);
    if (c.Via == Entry::Read) {
        EXPECT_EQ(BytesOf(Table), std::string(HighScoreRecordSize, '\0'));
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, WithoutHardLinks, testing::Combine(testing::ValuesIn(Entries),
                                                                  testing::Values(EPERM, EOPNOTSUPP)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).Name) +
                                    (std::get<1>(info.param) == EPERM ? "EPERM" : "EOPNOTSUPP");
                         });

TEST_F(HighScoreFileTest, AnyOtherFailureOfTheLinkIsReportedAndLeavesNoFile) {
    FileSystemCalls calls;
    calls.Link = [](const char*, const char*) {
        errno = EIO;
        return -1;
    };
    for (const EntryCase& c : Entries) {
        SCOPED_TRACE(c.Name);
        ExpectIoError([&] { Reach(c.Via, Folder.Path(), Table, calls); }, 31, "E/A-Fehler 31");
        EXPECT_TRUE(std::filesystem::is_empty(Folder.Path()));
    }
}

// What a flush found: the file behind the descriptor and its bytes then.
struct Flush {
    ino_t Inode = 0;
    std::string Bytes;
};

// Flushes through the system after noting what each flush found; a
// descriptor that is no longer open is noted as inode 0.
FileSystemCalls RecordingFlushes(std::vector<Flush>& flushes) {
    FileSystemCalls calls;
    calls.Sync = [&flushes](int descriptor) {
        Flush flush;
        struct stat status {};
        if (::fstat(descriptor, &status) == 0) {
            flush.Inode = status.st_ino;
            flush.Bytes.resize(static_cast<std::size_t>(status.st_size));
            EXPECT_EQ(::pread(descriptor, flush.Bytes.data(), flush.Bytes.size(), 0), status.st_size);
        }
        flushes.push_back(flush);
        return ::fsync(descriptor);
    };
    return calls;
}

ino_t InodeOf(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_ino;
}

// A result must survive a power cut right after "GAME OVER": every write
// flushes the file it made or changed, whole and still open, once.
TEST_F(HighScoreFileTest, EveryWriteIsFlushedWholeBeforeTheFileIsClosed) {
    for (const EntryCase& c : Entries) {
        for (const bool existing : {false, true}) {
            if (existing && !Writes(c.Via)) continue;  // nothing to write then
            SCOPED_TRACE(std::string(c.Name) + (existing ? " over an existing file" : " of a new file"));
            std::filesystem::remove(File);
            if (existing) WriteBytes(File, Pattern(600));
            std::vector<Flush> flushes;

            Reach(c.Via, Folder.Path(), Table, RecordingFlushes(flushes));

            ASSERT_EQ(flushes.size(), 1U);
            EXPECT_EQ(flushes[0].Inode, InodeOf(File));
            EXPECT_EQ(flushes[0].Bytes, ReadBytes(File));
        }
    }
}

// A flush that fails, on every way in that writes, into a new file made
// under a scratch name, a new file made in place where there are no hard
// links, or the existing file. EIO and ENOSPC say that the bytes may not be
// on the disk: reported, and a new file is taken away again, so that no
// file stands there that a power cut could leave short. EINVAL and EROFS are
// what fsync answers for a file that has no flush at all (a device or
// special file, a file system without one): nothing better can be had there,
// the bytes are written, and the save stands as it is.
TEST_F(HighScoreFileTest, AFailingFlushIsReportedUnlessTheFileHasNoFlushAtAll) {
    struct Failure {
        int Error;
        int Code;  // 0: not reported
        const char* Text;
    };
    constexpr std::array failures{Failure{EIO, 31, "E/A-Fehler 31"}, Failure{ENOSPC, 101, "Zu wenig Speicherplatz"},
                                  Failure{EINVAL, 0, ""}, Failure{EROFS, 0, ""}};
    enum class Where { NewFile, NewFileInPlace, ExistingFile };
    for (const EntryCase& c : Entries) {
        for (const Where where : {Where::NewFile, Where::NewFileInPlace, Where::ExistingFile}) {
            if (where == Where::ExistingFile && !Writes(c.Via)) continue;  // nothing is written then
            for (const Failure& failure : failures) {
                constexpr std::array<const char*, 3> places{"new file", "new file in place", "existing file"};
                SCOPED_TRACE(std::string(c.Name) + ", " + places[static_cast<std::size_t>(where)] + ", " +
                             std::strerror(failure.Error));
                std::filesystem::remove(File);
                const std::string existing = Pattern(600);
                if (where == Where::ExistingFile) WriteBytes(File, existing);
                // Without hard links the new file is written whole under its
                // scratch name first, and then in place: the flush of the
                // file in place is the one that fails.
                const int failingFlush = where == Where::NewFileInPlace ? 2 : 1;
                int flushes = 0;
                FileSystemCalls calls;
                calls.Sync = [&](int descriptor) {
                    if (++flushes < failingFlush) return ::fsync(descriptor);
                    errno = failure.Error;
                    return -1;
                };
                if (where == Where::NewFileInPlace) {
                    calls.Link = [](const char*, const char*) {
                        errno = EPERM;
                        return -1;
                    };
                }
                const HighScoreTable before = Table;

                if (failure.Code != 0) {
                    ExpectIoError([&] { Reach(c.Via, Folder.Path(), Table, calls); }, failure.Code, failure.Text);
                    EXPECT_EQ(BytesOf(Table), BytesOf(before));
                    if (where == Where::ExistingFile) {
                        EXPECT_EQ(NamesIn(Folder.Path()), OnlyTheFile);
                    } else {
                        EXPECT_TRUE(std::filesystem::is_empty(Folder.Path())) << "a file was left behind";
                    }
                } else {
                    Reach(c.Via, Folder.Path(), Table, calls);
                    std::string expected = MadeFile(c.Via, Table);
                    if (where == Where::ExistingFile)
                        expected = existing.substr(0, HighScoreTableOffset) + BytesOf(Table) +
                                   existing.substr(HighScoreFileSize);
                    EXPECT_EQ(ReadBytes(File), expected);
                    EXPECT_EQ(NamesIn(Folder.Path()), OnlyTheFile);
                }
                EXPECT_EQ(flushes, failingFlush);
            }
        }
    }
}

// Another program (a second copy of the game) makes the file between the
// first look and the moment the new file would take its name: its file
// stays, and the read or write goes to it.
class FileAppearsMeanwhile : public HighScoreFileTest, public testing::WithParamInterface<EntryCase> {};

TEST_P(FileAppearsMeanwhile, ItIsNeverReplaced) {
    const std::string theirs = Pattern(600);
    FileSystemCalls calls;
    calls.Sync = [&](int descriptor) {
        if (!std::filesystem::exists(File)) WriteBytes(File, theirs);
        return ::fsync(descriptor);
    };
    const Entry via = GetParam().Via;

    Reach(via, Folder.Path(), Table, calls);

    std::string expected = theirs;
    if (Writes(via)) expected.replace(HighScoreTableOffset, HighScoreRecordSize, BytesOf(Table));
    EXPECT_EQ(ReadBytes(File), expected);
    if (via == Entry::Read) {
        EXPECT_EQ(BytesOf(Table), theirs.substr(HighScoreTableOffset, HighScoreRecordSize));
    }
    EXPECT_EQ(NamesIn(Folder.Path()), OnlyTheFile);
}

INSTANTIATE_TEST_SUITE_P(Ways, FileAppearsMeanwhile, testing::ValuesIn(Entries),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(HighScoreFileTest, NoFreeDescriptorMeansTheFileCannotBeOpened) {
    WriteBytes(File, InitialFile);
    const NoMoreDescriptors limit;
    ExpectIoError([&] { ReadHighScores(Folder.Path(), Table); }, 103, "E/A-Fehler 103");
}

}  // namespace
