// Saving Options.ini leaves the old file or the new one, never a mixture:
// through a new file beside it, or in place where the folder takes none, under
// a file-size limit and on a full disk; and a huge file is neither read nor
// rewritten.

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "dialogs/OptionsFile.h"
#include "tests/files/ProgramFolder.h"

namespace {

// The player's own lines around the game's section; a short Grid value
// makes the file shorter.
constexpr std::string_view Stored =
    "; meine Einstellungen\r\n[Game]\r\nGrid=0x00000000000000\r\n\r\n[Spieler]\r\nName=J\xC3\xBCrgen\r\n";
constexpr std::string_view Shorter =
    "; meine Einstellungen\r\n[Game]\r\nGrid=1\r\nBlockType=1\r\n\r\n[Spieler]\r\nName=J\xC3\xBCrgen\r\n";

// A new BlockType line makes the file longer, and past the 4096 bytes of one
// page or block of the disk, so that the longer file needs new space.
constexpr std::size_t LongFileSize = 4090;

std::string LongFile(std::string_view gameLines) {
    const std::string head = "[Game]\r\n" + std::string(gameLines) + "\r\n[Spieler]\r\n; ";
    return head + std::string(LongFileSize - head.size() - 2, '-') + "\r\n";
}

GameState NewOptions() {
    GameState state;
    state.ShowGrid = true;
    state.BlockStyle = 1;
    return state;
}

class OptionsSaveTest : public ProgramFolderTest {
protected:
    [[nodiscard]] std::filesystem::path File() const { return OptionsPath(Folder.Path()); }

    // Nothing but Options.ini is left in the folder.
    void ExpectOnlyTheFile() const {
        for (const auto& entry : std::filesystem::directory_iterator(Folder.Path())) {
            EXPECT_EQ(entry.path().filename(), "Options.ini");
        }
    }
};

TEST_F(OptionsSaveTest, ShorterFileReplacesTheOldOneWithItsPermissions) {
    WriteBytes(File(), Stored);
    std::filesystem::permissions(File(), std::filesystem::perms(0604));

    EXPECT_EQ(WriteOptions(NewOptions(), Folder.Path()), std::nullopt);

    EXPECT_EQ(ReadBytes(File()), Shorter);
    EXPECT_EQ(std::filesystem::status(File()).permissions(), std::filesystem::perms(0604));
    ExpectOnlyTheFile();
}

TEST_F(OptionsSaveTest, ALinkStaysALinkToTheReplacedFile) {
    std::filesystem::create_directory(Folder / "echt");
    WriteBytes(Folder / "echt" / "Options.ini", Stored);
    std::filesystem::create_symlink("echt/Options.ini", File());

    EXPECT_EQ(WriteOptions(NewOptions(), Folder.Path()), std::nullopt);

    EXPECT_TRUE(std::filesystem::is_symlink(File()));
    EXPECT_EQ(ReadBytes(Folder / "echt" / "Options.ini"), Shorter);
}

TEST_F(OptionsSaveTest, AFileLeftFromAnInterruptedSaveIsReplaced) {
    WriteBytes(File(), Stored);
    WriteBytes(Folder / "Options.ini.tmp", "[Game]\r\nGr");

    EXPECT_EQ(WriteOptions(NewOptions(), Folder.Path()), std::nullopt);

    EXPECT_EQ(ReadBytes(File()), Shorter);
    ExpectOnlyTheFile();
}

// Where the file goes: a new file beside it, or the old file itself because
// the folder is read-only for the ordinary user that writes.
enum class Route { NewFile, InPlace };

struct LimitCase {
    const char* Name;
    Route Way;
    bool Grows;  // then the write fails and the old bytes stay

    [[nodiscard]] std::string Before() const { return Grows ? LongFile("Grid=0\r\n") : std::string(Stored); }
    [[nodiscard]] std::string After() const { return std::string(Shorter); }
};

void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << c.Name;
}

constexpr std::array LimitCases{
    LimitCase{"LongerBesideFails", Route::NewFile, true},
    LimitCase{"LongerInPlaceFails", Route::InPlace, true},
    LimitCase{"ShorterBesideIsWritten", Route::NewFile, false},
    LimitCase{"ShorterInPlaceIsWritten", Route::InPlace, false},
};

// Runs the write in the way the case names; false when the test cannot
// switch to an ordinary user.
[[nodiscard]] bool Write(Route way, const std::filesystem::path& folder, std::optional<std::string>& reason) {
    if (way == Route::NewFile) {
        reason = WriteOptions(NewOptions(), folder);
        return true;
    }
    std::filesystem::permissions(folder, std::filesystem::perms(0555));
    return AsOrdinaryUser([&] { reason = WriteOptions(NewOptions(), folder); });
}

class SizeLimit : public OptionsSaveTest, public testing::WithParamInterface<LimitCase> {};

// The limit is the old file's size: a longer text cannot be written at all.
TEST_P(SizeLimit, LeavesTheOldFileOrWritesTheNewOneWhole) {
    const LimitCase& c = GetParam();
    WriteBytes(File(), c.Before());
    std::filesystem::permissions(File(), std::filesystem::perms(0666));
    std::optional<std::string> reason;
    bool ran = false;
    {
        const FileSizeLimit limit(c.Before().size());
        ran = Write(c.Way, Folder.Path(), reason);
    }
    if (!ran) GTEST_SKIP() << RootCannotSwitchUser;

    if (c.Grows) {
        EXPECT_EQ(reason, "Die Optionen konnten nicht gespeichert werden: E/A-Fehler 27");
        EXPECT_EQ(ReadBytes(File()), c.Before());
    } else {
        EXPECT_EQ(reason, std::nullopt);
        EXPECT_EQ(ReadBytes(File()), c.After());
    }
    ExpectOnlyTheFile();
}

INSTANTIATE_TEST_SUITE_P(Cases, SizeLimit, testing::ValuesIn(LimitCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A tmpfs of its own, mounted over the program folder in a mount namespace
// of this test process only, and filled to the last byte around the file.
class FullDisk : public OptionsSaveTest, public testing::WithParamInterface<LimitCase> {
protected:
    void SetUp() override {
        if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", Folder.Path().c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
            GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
        }
        Mounted = true;
    }
    void TearDown() override {
        if (Mounted) {
            std::filesystem::permissions(Folder.Path(), std::filesystem::perms(0755));
            ::umount2(Folder.Path().c_str(), MNT_DETACH);
        }
        OptionsSaveTest::TearDown();
    }

    void FillTheDisk() const {
        WriteBytes(Folder / "Fuellung", std::string(128 * 1024, 'x'));
        ASSERT_LT(std::filesystem::file_size(Folder / "Fuellung"), std::uintmax_t{128 * 1024});
    }

    bool Mounted = false;
};

TEST_P(FullDisk, LeavesTheOldFileOrWritesTheNewOneWhole) {
    const LimitCase& c = GetParam();
    WriteBytes(File(), c.Before());
    std::filesystem::permissions(File(), std::filesystem::perms(0666));
    FillTheDisk();
    std::optional<std::string> reason;
    if (!Write(c.Way, Folder.Path(), reason)) GTEST_SKIP() << RootCannotSwitchUser;

    if (c.Grows) {
        EXPECT_EQ(reason, "Die Optionen konnten nicht gespeichert werden: Zu wenig Speicherplatz");
        EXPECT_EQ(ReadBytes(File()), c.Before());
    } else {
        EXPECT_EQ(reason, std::nullopt);
        EXPECT_EQ(ReadBytes(File()), c.After());
    }
    EXPECT_FALSE(std::filesystem::exists(Folder / "Options.ini.tmp"));
}

INSTANTIATE_TEST_SUITE_P(Cases, FullDisk, testing::ValuesIn(LimitCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A sparse file of a quarter of a gigabyte: no memory, no disk, no waiting.
constexpr std::uintmax_t HugeFileSize = std::uintmax_t{256} << 20;

TEST_F(OptionsSaveTest, AHugeFileIsNeitherReadNorRewritten) {
    WriteBytes(File(), "[Game]\r\nGrid=0\r\nBlockType=3\r\n");
    std::filesystem::resize_file(File(), HugeFileSize);
    GameState state;

    ReadOptions(state, Folder.Path());
    const std::optional<std::string> reason = WriteOptions(NewOptions(), Folder.Path());

    EXPECT_TRUE(state.ShowGrid) << "the defaults, as for an unreadable file";
    EXPECT_EQ(state.BlockStyle, 0);
    EXPECT_EQ(reason, "Die Optionen konnten nicht gespeichert werden: E/A-Fehler 27");
    EXPECT_EQ(std::filesystem::file_size(File()), HugeFileSize);
}

}  // namespace
