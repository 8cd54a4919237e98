// highscores.dat of any size is read and written in one record's time and
// memory, and the flush after a write does not fail where nothing can be flushed.

#include <sys/resource.h>

#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "highscores/HighScoreFile.h"
#include "highscores/HighScoreNames.h"
#include "tests/files/ProgramFolder.h"

namespace {

// A sparse gigabyte: no disk space, and nothing to wait for unless it is read.
constexpr std::uintmax_t HugeFileSize = std::uintmax_t{1} << 30;

long PeakResidentKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class HighScoreLargeFileTest : public ProgramFolderTest {};

TEST_F(HighScoreLargeFileTest, AHugeFileIsReadAndWrittenByItsSecondRecordOnly) {
    HighScoreTable stored;
    SetHighScoreName(stored, 1, "Riesig");
    stored.Scores[0] = 4711;
    WriteHighScores(Folder.Path(), stored);
    std::filesystem::resize_file(HighScoresPath(Folder.Path()), HugeFileSize);
    const long peakBefore = PeakResidentKiB();

    HighScoreTable read;
    ReadHighScores(Folder.Path(), read);
    read.Scores[1] = 42;
    WriteHighScores(Folder.Path(), read);

    EXPECT_EQ(HighScoreName(read, 1), "Riesig");
    EXPECT_EQ(read.Scores[0], 4711);
    EXPECT_EQ(std::filesystem::file_size(HighScoresPath(Folder.Path())), HugeFileSize);
    EXPECT_LT(PeakResidentKiB() - peakBefore, 16 * 1024) << "KiB more at the peak";
    HighScoreTable again;
    ReadHighScores(Folder.Path(), again);
    EXPECT_EQ(again.Scores[1], 42);
}

TEST_F(HighScoreLargeFileTest, ADeviceThatCannotBeFlushedStillTakesTheTable) {
    std::filesystem::create_symlink("/dev/null", HighScoresPath(Folder.Path()));

    EXPECT_NO_THROW(WriteHighScores(Folder.Path(), HighScoreTable{}));
}

}  // namespace
