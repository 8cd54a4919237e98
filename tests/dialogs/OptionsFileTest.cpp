// Options.ini: what is read from every kind of file, the exact bytes after a
// write, and the reason given when the write fails.

#include <sys/stat.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <ostream>

#include <gtest/gtest.h>

#include "dialogs/OptionsFile.h"
#include "tests/files/ProgramFolder.h"

namespace {

using namespace std::string_view_literals;

// Folder belongs to the base class and is built before File, which is derived from its path. File
// is just a path at this point: each test puts there what it needs, or nothing.
class OptionsFileTest : public ProgramFolderTest {
protected:
    const std::filesystem::path File = OptionsPath(Folder.Path());
};

// Content is optional so that a missing file and an empty one stay two different cases. ShowGrid
// and BlockStyle are the values expected after reading.
struct ReadCase {
    const char* Name;
    std::optional<std::string_view> Content;  // nothing: no file
    bool ShowGrid;
    int BlockStyle;
};
// Shown by name in test listings instead of as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.Name;
}


// Grid is off only when its value reads as the number 0, also written +0 or 0x0; other numbers,
// text and a missing key leave it on. BlockType counts from 0 to 3 and gives 0 otherwise: 257 must
// not be cut to 8 bits, which would make it 1. The first [Game] section alone counts, so a Grid
// found just in the second is ignored. NotText needs the sv suffix: without it the view would end
// at its leading zero byte and be empty.
constexpr std::array ReadCases{
    ReadCase{"NoFile", std::nullopt, true, 0},
    ReadCase{"EmptyFile", "", true, 0},
    ReadCase{"BothKeys", "[Game]\r\nGrid=0\r\nBlockType=3\r\n", false, 3},
    ReadCase{"GridTwo", "[Game]\r\nGrid=2\r\nBlockType=1\r\n", true, 1},
    ReadCase{"GridMinusOne", "[Game]\r\nGrid=-1\r\n", true, 0},
    ReadCase{"GridNoNumber", "[Game]\r\nGrid=aus\r\nBlockType=2\r\n", true, 2},
    ReadCase{"GridEmpty", "[Game]\r\nGrid=\r\n", true, 0},
    ReadCase{"GridZeroInHex", "[Game]\r\nGrid=0x0\r\n", false, 0},
    ReadCase{"GridZeroWithPlus", "[Game]\r\nGrid=+0\r\n", false, 0},
    ReadCase{"GridTooLargeIsNoNumber", "[Game]\r\nGrid=4294967296\r\n", true, 0},  // not wrapped to 0
    ReadCase{"GridTooLargeInHex", "[Game]\r\nGrid=0x100000000\r\n", true, 0},
    ReadCase{"GridHexWithSign", "[Game]\r\nGrid=0x-0\r\n", true, 0},
    ReadCase{"GridTwoSigns", "[Game]\r\nGrid=+-0\r\n", true, 0},
    ReadCase{"BlockTypeFour", "[Game]\r\nBlockType=4\r\n", true, 0},
    ReadCase{"BlockTypeMinusOne", "[Game]\r\nBlockType=-1\r\n", true, 0},
    ReadCase{"BlockType257", "[Game]\r\nBlockType=257\r\n", true, 0},
    ReadCase{"BlockTypeNoNumber", "[Game]\r\nBlockType=zwei\r\n", true, 0},
    ReadCase{"BlockTypeHex", "[Game]\r\nBlockType=0x2\r\n", true, 2},
    ReadCase{"BlockTypeHexCapitalX", "[Game]\r\nBlockType=0X3\r\n", true, 3},
    ReadCase{"BlockTypeHexWithoutDigits", "[Game]\r\nBlockType=0x\r\n", true, 0},
    ReadCase{"BlockTypeTrailingText", "[Game]\r\nBlockType=2x\r\n", true, 0},
    ReadCase{"BlockTypePlus", "[Game]\r\nBlockType=+2\r\n", true, 2},
    ReadCase{"OnlyGridZero", "[Game]\r\nGrid=0\r\n", false, 0},
    ReadCase{"CapitalNames", "[GAME]\r\nGRID=0\r\nBLOCKTYPE=1\r\n", false, 1},
    ReadCase{"SmallNames", "[game]\r\ngrid=0\r\nblocktype=2\r\n", false, 2},
    ReadCase{"LineFeedsOnly", "[Game]\nGrid=0\nBlockType=3\n", false, 3},
    ReadCase{"NoFinalLineEnd", "[Game]\r\nGrid=0\r\nBlockType=3", false, 3},
    ReadCase{"BlanksAroundNamesAndValues", "  [ Game ]  \r\n  Grid = 0 \r\n\tBlockType\t=\t2\r\n", false, 2},
    ReadCase{"Comments", "; Grid=0\r\n[Game]\r\n;Grid=0\r\n# BlockType=2\r\nBlockType=1\r\n", true, 1},
    ReadCase{"KeysOfOtherSections", "Grid=0\r\n[Other]\r\nGrid=0\r\nBlockType=3\r\n[Game]\r\nBlockType=2\r\n", true, 2},
    ReadCase{"GameSectionMissing", "[Spiel]\r\nGrid=0\r\nBlockType=2\r\n", true, 0},
    ReadCase{"FirstOfDuplicateKeys", "[Game]\r\nGrid=0\r\nGrid=1\r\nBlockType=1\r\nBlockType=2\r\n", false, 1},
    ReadCase{"FirstOfDuplicateSections", "[Game]\r\nBlockType=1\r\n[Game]\r\nBlockType=2\r\nGrid=0\r\n", true, 1},
    ReadCase{"ByteOrderMark", "\xEF\xBB\xBF[Game]\r\nGrid=0\r\n", false, 0},
    ReadCase{"NotText", "\0\xFF[Game\x01\r\n=\r\n[]\r\nGrid\r\n"sv, true, 0},
};

class ReadOptionsTest : public OptionsFileTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(ReadOptionsTest, GivesTheValuesOrTheDefaults) {
    const ReadCase& c = GetParam();
    if (c.Content) WriteBytes(File, *c.Content);
    // Start from other values, so that every field is seen to be set.
    GameState state;
    state.ShowGrid = !c.ShowGrid;
    // Gives a valid style that differs from the expected one: 3 starts from 0, and 0 starts from
    // 1. A read that left the field alone would therefore fail.
    state.BlockStyle = static_cast<std::int8_t>((c.BlockStyle + 1) % 4);

    ReadOptions(state, Folder.Path());
    EXPECT_EQ(state.ShowGrid, c.ShowGrid);
    EXPECT_EQ(state.BlockStyle, c.BlockStyle);
}

// The names of the cases end up in the test names, so new ones must be unique and without blanks
// or hyphens.
INSTANTIATE_TEST_SUITE_P(Files, ReadOptionsTest, testing::ValuesIn(ReadCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(OptionsFileTest, FilesThatAreNoTextFilesGiveTheDefaults) {
    std::filesystem::create_directory(File);
    GameState state;
    ReadOptions(state, Folder.Path());
    EXPECT_TRUE(state.ShowGrid);

    // The name has to be free first, since mkfifo fails on an existing path.
    std::filesystem::remove(File);
    ASSERT_EQ(::mkfifo(File.c_str(), 0666), 0);  // a pipe without a writer must not make the read wait
    // Switched off so that the expected true can come from the read alone, not from what the state
    // held before.
    state.ShowGrid = false;
    ReadOptions(state, Folder.Path());
    EXPECT_TRUE(state.ShowGrid);

    std::filesystem::remove(File);
    // The path is now a link to a device that delivers zero bytes without end. A read that waited
    // for the end of the file would not return.
    std::filesystem::create_symlink("/dev/zero", File);  // endless
    state.ShowGrid = false;
    ReadOptions(state, Folder.Path());
    EXPECT_TRUE(state.ShowGrid);
}

// Before is the file's content ahead of the write and After the exact bytes expected, line ends
// included. ShowGrid and BlockStyle are the values written.
struct WriteCase {
    const char* Name;
    std::optional<std::string_view> Before;  // nothing: no file
    bool ShowGrid;
    int BlockStyle;
    std::string_view After;
};
// Shown by name in test listings instead of as raw bytes.
void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.Name;
}


// Rules the cases fix: every line ends in CR LF afterwards, the last one too. A changed key keeps
// its spelling but loses the blanks around '=', so "GRID = 0" becomes "GRID=1", while "y = 1"
// elsewhere stays. A missing key goes after the section's last line with content, ahead of a blank
// line. An appended section is set off by one blank line, and none is added where one already
// stands.
constexpr std::array WriteCases{
    WriteCase{"NoFile", std::nullopt, true, 0, "[Game]\r\nGrid=1\r\nBlockType=0\r\n"},
    WriteCase{"EmptyFile", "", false, 3, "[Game]\r\nGrid=0\r\nBlockType=3\r\n"},
    WriteCase{"BothKeysInPlace", "[Game]\r\nGrid=0\r\nBlockType=3\r\n", true, 2, "[Game]\r\nGrid=1\r\nBlockType=2\r\n"},
    WriteCase{"MissingKeyAddedToItsSection", "[Game]\r\nGrid=0\r\n\r\n[Other]\r\nx=1\r\n", false, 1,
              "[Game]\r\nGrid=0\r\nBlockType=1\r\n\r\n[Other]\r\nx=1\r\n"},
    WriteCase{"KeysOrderKept", "[Game]\r\nBlockType=1\r\nGrid=1\r\n", false, 2, "[Game]\r\nBlockType=2\r\nGrid=0\r\n"},
    WriteCase{"EverythingElseKept",
              "; Einstellungen\r\n[Other]\r\nGrid=7\r\n\r\n[game]\r\n; Gitter\r\nGRID = 0\r\n\r\n[Last]\r\ny = 1\r\n",
              true, 1,
              "; Einstellungen\r\n[Other]\r\nGrid=7\r\n\r\n[game]\r\n; Gitter\r\nGRID=1\r\nBlockType=1\r\n"
              "\r\n[Last]\r\ny = 1\r\n"},
    WriteCase{"LineFeedsBecomeCrLf", "[Game]\nGrid=0\nBlockType=1\n; Ende", true, 2,
              "[Game]\r\nGrid=1\r\nBlockType=2\r\n; Ende\r\n"},
    WriteCase{"MissingSectionAppended", "[Other]\r\nx=5", true, 0,
              "[Other]\r\nx=5\r\n\r\n[Game]\r\nGrid=1\r\nBlockType=0\r\n"},
    WriteCase{"MissingSectionAfterBlankLine", "[Other]\r\nx=5\r\n\r\n", false, 3,
              "[Other]\r\nx=5\r\n\r\n[Game]\r\nGrid=0\r\nBlockType=3\r\n"},
    WriteCase{"FirstOfDuplicateKeysChanged", "[Game]\r\nGrid=0\r\nGrid=0\r\n", true, 0,
              "[Game]\r\nGrid=1\r\nGrid=0\r\nBlockType=0\r\n"},
    WriteCase{"FirstOfDuplicateSectionsChanged", "[Game]\r\nGrid=0\r\n[Game]\r\nGrid=0\r\n", true, 0,
              "[Game]\r\nGrid=1\r\nBlockType=0\r\n[Game]\r\nGrid=0\r\n"},
    WriteCase{"ByteOrderMarkKept", "\xEF\xBB\xBF[Game]\r\nGrid=0\r\n", true, 1,
              "\xEF\xBB\xBF[Game]\r\nGrid=1\r\nBlockType=1\r\n"},
};

class WriteOptionsTest : public OptionsFileTest, public testing::WithParamInterface<WriteCase> {};

TEST_P(WriteOptionsTest, ChangesOnlyItsKeysAndReadsBack) {
    const WriteCase& c = GetParam();
    if (c.Before) WriteBytes(File, *c.Before);
    GameState state;
    state.ShowGrid = c.ShowGrid;
    state.BlockStyle = static_cast<std::int8_t>(c.BlockStyle);

    EXPECT_EQ(WriteOptions(state, Folder.Path()), std::nullopt);
    // Compared as raw bytes, since reading back alone would not notice lost comments, changed line
    // ends or a dropped byte order mark.
    EXPECT_EQ(ReadBytes(File), c.After);

    // A fresh state is read so that nothing of the written one can leak in. It also ties the two
    // functions together: with duplicate keys the read takes the first, so the write must change
    // the first. Grid=0, Grid=0 becomes 1, 0 and reads as on.
    GameState read;
    ReadOptions(read, Folder.Path());
    EXPECT_EQ(read.ShowGrid, c.ShowGrid);
    EXPECT_EQ(read.BlockStyle, c.BlockStyle);
}

INSTANTIATE_TEST_SUITE_P(Files, WriteOptionsTest, testing::ValuesIn(WriteCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Differs from NewOptions in both values (grid 0 against 1, style 3 against 1), so a write of even
// one key would show in the bytes.
constexpr std::string_view Stored = "[Game]\r\nGrid=0\r\nBlockType=3\r\n";

GameState NewOptions() {
    GameState state;
    state.ShowGrid = true;
    state.BlockStyle = 1;
    return state;
}

TEST_F(OptionsFileTest, FolderInPlaceOfTheFileIsAccessDenied) {
    std::filesystem::create_directory(File);
    // An empty optional does not equal the text, so a failure that went unreported fails here too.
    // The reason carries no full stop.
    EXPECT_EQ(WriteOptions(NewOptions(), Folder.Path()),
              "Die Optionen konnten nicht gespeichert werden: Dateizugriff verweigert");
    // The folder must still be there and hold nothing, not even a leftover helper file.
    EXPECT_TRUE(std::filesystem::is_empty(File));
}

TEST_F(OptionsFileTest, ReadOnlyFileIsNotChanged) {
    WriteBytes(File, Stored);
    std::filesystem::permissions(File, std::filesystem::perms(0444));
    std::optional<std::string> reason;
    // Root may write regardless of permission bits, so the write has to run as an ordinary user.
    // The lambda stores the result in `reason` by reference.
    const bool ran = AsOrdinaryUser([&] { reason = WriteOptions(NewOptions(), Folder.Path()); });
    // If the user could not be switched, `reason` is still empty, which would look like a
    // successful write; the test is skipped instead of judged.
    if (!ran) GTEST_SKIP() << RootCannotSwitchUser;
    EXPECT_EQ(reason, "Die Optionen konnten nicht gespeichert werden: Dateizugriff verweigert");
    // The old content has to survive whole: a failed write may not have emptied the file first.
    EXPECT_EQ(ReadBytes(File), Stored);
}

TEST_F(OptionsFileTest, ReadOnlyFolderCannotTakeANewFileButAnExistingOneIsWritten) {
    // Making a new file needs write permission on the folder, which 0555 takes away; changing an
    // existing file needs it on the file alone. The two halves of the test rest on this
    // difference.
    std::filesystem::permissions(Folder.Path(), std::filesystem::perms(0555));
    std::optional<std::string> reason;
    bool ran = AsOrdinaryUser([&] { reason = WriteOptions(NewOptions(), Folder.Path()); });
    if (!ran) GTEST_SKIP() << RootCannotSwitchUser;
    EXPECT_EQ(reason, "Die Optionen konnten nicht gespeichert werden: Dateizugriff verweigert");
    EXPECT_TRUE(std::filesystem::is_empty(Folder.Path()));

    // Opened again so that the test itself can create the file, then closed once more before the
    // second write.
    std::filesystem::permissions(Folder.Path(), std::filesystem::perms(0755));
    WriteBytes(File, Stored);
    // Writable for everyone, because the user that does the write need not be the one that owns
    // the file.
    std::filesystem::permissions(File, std::filesystem::perms(0666));
    std::filesystem::permissions(Folder.Path(), std::filesystem::perms(0555));
    ran = AsOrdinaryUser([&] { reason = WriteOptions(NewOptions(), Folder.Path()); });
    ASSERT_TRUE(ran);
    // `reason` still held the message of the first attempt, so an empty value can only come from
    // the second.
    EXPECT_EQ(reason, std::nullopt);
    // Success in a folder that takes no new entries means the file is written in place. Writing a
    // new file beside it and renaming it would fail here.
    EXPECT_EQ(ReadBytes(File), "[Game]\r\nGrid=1\r\nBlockType=1\r\n");
}

TEST_F(OptionsFileTest, FullDiskIsReported) {
    // Writes to /dev/full fail for lack of space although opening it succeeds, so the error
    // appears while writing or closing. Reads from it give endless zero bytes, so looking for old
    // content to keep must not wait for an end.
    std::filesystem::create_symlink("/dev/full", File);
    EXPECT_EQ(WriteOptions(NewOptions(), Folder.Path()),
              "Die Optionen konnten nicht gespeichert werden: Zu wenig Speicherplatz");
    // The link itself must remain: the write goes through it and does not put a file in its place.
    EXPECT_EQ(std::filesystem::read_symlink(File), "/dev/full");
}

}  // namespace
