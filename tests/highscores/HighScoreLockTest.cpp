// Storing a result while other copies of the game use the same file: the
// table is read again under a lock of its own, the lock is held for that
// moment only, a held lock is waited for a bounded time, and a lock dies
// with the process that held it.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "files/IoError.h"
#include "highscores/HighScoreFile.h"
#include "highscores/HighScoreNames.h"
#include "tests/files/ProgramFolder.h"
#include "tests/highscores/RecordBytes.h"

namespace {

HighScoreTable Named(const char* name, std::int32_t score) {
    HighScoreTable table;
    SetHighScoreName(table, 1, name);
    table.Scores[0] = score;
    return table;
}

// An open file of the test's own, as another copy of the game holds one: its
// lock conflicts with the store's, although both are in this one process.
class OtherCopy {
public:
    explicit OtherCopy(const std::filesystem::path& file) : Descriptor(::open(file.c_str(), O_RDWR | O_CLOEXEC)) {}
    ~OtherCopy() { ::close(Descriptor); }
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    [[nodiscard]] bool TryLock() const { return LockWholeFile(Descriptor) == 0; }
    void Unlock() const {
        struct flock whole {};
        whole.l_type = F_UNLCK;
        whole.l_whence = SEEK_SET;
        ASSERT_EQ(::fcntl(Descriptor, F_OFD_SETLK, &whole), 0);
    }

private:
    int Descriptor;
};

class HighScoreLockTest : public ProgramFolderTest {
protected:
    void SetUp() override { WriteHighScores(Folder.Path(), Named("Alt", 500)); }

    // A store that enters `table` whatever the file holds, and counts the waits.
    HighScoreTable Store(const HighScoreTable& table, const FileSystemCalls& calls = {}) {
        return UpdateHighScores(
            Folder.Path(),
            [&](HighScoreTable& now) {
                now = table;
                return true;
            },
            [this](int ms) {
                Waits.push_back(ms);
                if (OnWait) OnWait();
            },
            calls);
    }

    const std::filesystem::path File = HighScoresPath(Folder.Path());
    std::vector<int> Waits;
    std::function<void()> OnWait;
};

TEST_F(HighScoreLockTest, TheChangeSeesTheFileAsItIsNowAndItsResultIsWritten) {
    // Another copy stored after this one last read the file.
    WriteBytes(File, std::string(HighScoreRecordSize, '\x11') + BytesOf(Named("Neu", 900)) + "Rest");
    int seen = 0;
    const HighScoreTable after = UpdateHighScores(
        Folder.Path(),
        [&](HighScoreTable& now) {
            seen = now.Scores[0];
            now.Scores[1] = 700;
            return true;
        },
        [](int) { FAIL() << "nothing holds the lock"; });
    EXPECT_EQ(seen, 900);
    HighScoreTable expected = Named("Neu", 900);
    expected.Scores[1] = 700;
    EXPECT_EQ(BytesOf(after), BytesOf(expected));
    // Record 0 and the bytes after the table stay as they were.
    EXPECT_EQ(ReadBytes(File), std::string(HighScoreRecordSize, '\x11') + BytesOf(expected) + "Rest");
}

TEST_F(HighScoreLockTest, AChangeThatDeclinesWritesAndFlushesNothing) {
    const std::string before = ReadBytes(File);
    int flushes = 0;
    FileSystemCalls calls;
    calls.Sync = [&](int descriptor) {
        ++flushes;
        return ::fsync(descriptor);
    };
    const HighScoreTable after = UpdateHighScores(Folder.Path(), [](HighScoreTable&) { return false; }, [](int) {},
                                                  calls);
    EXPECT_EQ(BytesOf(after), BytesOf(Named("Alt", 500)));
    EXPECT_EQ(flushes, 0);
    EXPECT_EQ(ReadBytes(File), before);
}

TEST_F(HighScoreLockTest, AMissingFileIsMadeAsTheInitialFileAndThenChanged) {
    std::filesystem::remove(File);
    Store(Named("Erst", 10));
    EXPECT_EQ(ReadBytes(File), std::string(HighScoreRecordSize, '\0') + BytesOf(Named("Erst", 10)));
}

TEST_F(HighScoreLockTest, AFileCutMeanwhileFailsAsTheReadDoesAndStaysAsItIs) {
    WriteBytes(File, std::string(300, 'x'));
    bool changed = false;
    try {
        UpdateHighScores(
            Folder.Path(), [&](HighScoreTable&) { return changed = true; }, [](int) {});
        ADD_FAILURE() << "no error";
    } catch (const HighScoreIoError& error) {
        EXPECT_EQ(error.Code(), IoErrorCode::ReadBeyondEnd);
    }
    EXPECT_FALSE(changed);
    EXPECT_EQ(ReadBytes(File), std::string(300, 'x'));
}

TEST_F(HighScoreLockTest, TheLockIsHeldWhileTheTableChangesAndOnlyThen) {
    const OtherCopy other(File);
    bool heldDuringChange = false;
    UpdateHighScores(
        Folder.Path(),
        [&](HighScoreTable&) {
            heldDuringChange = !other.TryLock();
            return true;
        },
        [](int) {});
    EXPECT_TRUE(heldDuringChange);
    EXPECT_TRUE(other.TryLock()) << "the store left its lock behind";
}

TEST_F(HighScoreLockTest, AFailedStoreLeavesNoLockBehind) {
    const OtherCopy other(File);
    FileSystemCalls calls;
    calls.Sync = [](int) {
        errno = EIO;
        return -1;
    };
    EXPECT_THROW(Store(Named("Neu", 900), calls), HighScoreIoError);
    EXPECT_TRUE(other.TryLock());
}

// Other programs, and the game's own reads with opens of their own, are not
// kept out; and their closes do not end the lock, as they would end a lock of
// the process.
TEST_F(HighScoreLockTest, ProgramsThatDoNotLockReadAndWriteAsBeforeAndLeaveTheLockAlone) {
    const OtherCopy other(File);
    HighScoreTable readMeanwhile;
    bool stillHeld = false;
    UpdateHighScores(
        Folder.Path(),
        [&](HighScoreTable& now) {
            ReadHighScores(Folder.Path(), readMeanwhile);
            WriteHighScores(Folder.Path(), Named("Fremd", 1));
            stillHeld = !other.TryLock();
            now = Named("Neu", 900);
            return true;
        },
        [](int) {});
    EXPECT_EQ(BytesOf(readMeanwhile), BytesOf(Named("Alt", 500)));
    EXPECT_TRUE(stillHeld);
    HighScoreTable after;
    ReadHighScores(Folder.Path(), after);
    EXPECT_EQ(BytesOf(after), BytesOf(Named("Neu", 900)));
}

TEST_F(HighScoreLockTest, ALockHeldForLongerThanAStoreIsWaitedForABoundedTimeThenReported) {
    const OtherCopy other(File);
    ASSERT_TRUE(other.TryLock());
    const std::string before = ReadBytes(File);
    try {
        Store(Named("Neu", 900));
        ADD_FAILURE() << "no error";
    } catch (const HighScoreIoError& error) {
        EXPECT_EQ(error.Code(), IoErrorCode::LockViolation);
        EXPECT_STREQ(error.what(), "E/A-Fehler 33");
    }
    EXPECT_EQ(Waits, std::vector<int>(LockWaitMs / LockRetryMs, LockRetryMs));
    EXPECT_EQ(ReadBytes(File), before);
}

TEST_F(HighScoreLockTest, ALockThatIsLetGoWhileWaitingLetsTheStoreThrough) {
    const OtherCopy other(File);
    ASSERT_TRUE(other.TryLock());
    OnWait = [&] {
        if (Waits.size() == 3) other.Unlock();
    };
    Store(Named("Neu", 900));
    EXPECT_EQ(Waits, std::vector<int>(3, LockRetryMs));
    HighScoreTable after;
    ReadHighScores(Folder.Path(), after);
    EXPECT_EQ(BytesOf(after), BytesOf(Named("Neu", 900)));
}

// Where the file system keeps no locks, the result is stored all the same;
// any other failure of the lock is reported like a failure of the file.
TEST_F(HighScoreLockTest, WithoutLocksTheStoreGoesOnAndOtherLockErrorsAreReported) {
    struct Case {
        int Error;
        bool Stored;
    };
    for (const Case& c : {Case{ENOLCK, true}, Case{EOPNOTSUPP, true}, Case{ENOSYS, true}, Case{EINVAL, true},
                          Case{EIO, false}, Case{EBADF, false}}) {
        SCOPED_TRACE(std::strerror(c.Error));
        WriteHighScores(Folder.Path(), Named("Alt", 500));
        Waits.clear();
        FileSystemCalls calls;
        calls.Lock = [&](int) {
            errno = c.Error;
            return -1;
        };
        if (c.Stored) {
            Store(Named("Neu", 900), calls);
        } else {
            EXPECT_THROW(Store(Named("Neu", 900), calls), HighScoreIoError);
        }
        HighScoreTable after;
        ReadHighScores(Folder.Path(), after);
        EXPECT_EQ(HighScoreName(after, 1), c.Stored ? "Neu" : "Alt");
        EXPECT_TRUE(Waits.empty());
    }
}

// The lock belongs to the open file: when the process that holds it dies,
// killed in the middle of its store, the lock goes with it.
TEST_F(HighScoreLockTest, ALockDiesWithTheProcessThatHeldIt) {
    std::array<int, 2> ready{};
    ASSERT_EQ(::pipe(ready.data()), 0);
    // Killed on every way out of the test, so that none is left waiting.
    struct Holder {
        pid_t Pid = ::fork();
        void Kill() {
            if (Pid <= 0) return;
            ::kill(Pid, SIGKILL);
            ::waitpid(Pid, nullptr, 0);
            Pid = 0;
        }
        ~Holder() { Kill(); }
    } holder;
    ASSERT_GE(holder.Pid, 0);
    if (holder.Pid == 0) {
        const int file = ::open(File.c_str(), O_RDWR);
        const char held = LockWholeFile(file) == 0 ? 'L' : 'F';
        if (::write(ready[1], &held, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(held, 'L');

    OnWait = [&] {
        if (Waits.size() == 1) holder.Kill();
    };
    Store(Named("Neu", 900));
    EXPECT_EQ(Waits, std::vector<int>{LockRetryMs}) << "the lock was held until the kill and free right after it";
}

}  // namespace

// The reason for the lock: a result that another copy stores while this one
// waits for it is part of the table this one changes, not overwritten by the
// table as it stood before the wait.
TEST_F(HighScoreLockTest, AResultAnotherCopyStoresWhileThisOneWaitsIsKept) {
    const OtherCopy other(File);
    ASSERT_TRUE(other.TryLock());
    HighScoreTable stored = Named("Fremd", 900);
    SetHighScoreName(stored, 2, "Alt");
    stored.Scores[1] = 500;
    bool otherStored = false;
    OnWait = [&] {
        if (otherStored) return;
        WriteHighScores(Folder.Path(), stored);
        other.Unlock();
        otherStored = true;
    };
    const HighScoreChange enterNew = [](HighScoreTable& now) {
        SetHighScoreName(now, 3, "Neu");
        now.Scores[2] = 300;
        return true;
    };
    UpdateHighScores(Folder.Path(), enterNew, [this](int) { OnWait(); });
    HighScoreTable expected = stored;
    ASSERT_TRUE(enterNew(expected));
    HighScoreTable after;
    ReadHighScores(Folder.Path(), after);
    EXPECT_EQ(BytesOf(after), BytesOf(expected)) << "Fremd 900, Alt 500, Neu 300";
}
