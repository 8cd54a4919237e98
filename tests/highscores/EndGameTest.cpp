// The end of a game: which results enter the table, how the table makes
// room, what is saved, and what a failing high-score file leaves behind.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "highscores/EndGame.h"
#include "highscores/HighScoreFile.h"
#include "highscores/HighScoreNames.h"
#include "tests/engine/FakeHost.h"
#include "tests/files/ProgramFolder.h"
#include "tests/highscores/RecordBytes.h"

namespace {

// A table whose ranks 1 to 10 hold the given scores and the names "P1" to "P10".
HighScoreTable TableWithScores(const std::vector<std::int32_t>& scores)
{
    HighScoreTable table;
    for (int rank = 1; rank <= HighScoreRanks; ++rank) {
        const auto slot = static_cast<std::size_t>(rank - 1);
        table.Scores[slot] = slot < scores.size() ? scores[slot] : 0;
        table.Levels[slot] = rank;
        table.LineCounts[slot] = 10 * rank;
        table.TickCounts[slot] = 100 * rank;
        SetHighScoreName(table, rank, std::string(1, 'P').append(std::to_string(rank)));
    }
    return table;
}

class EndGameTest : public ::testing::Test {
protected:
    ProgramFolder Folder;
    GameState State;
    FakeHost Host{State, Folder.Path()};
    int Dialogs = 0;
    std::string TypedName = "Jörg";

    void SetUp() override
    {
        Host.TimerOn = true;
        State.Score = 4200;
        State.Level = 3;
        State.Lines = 31;
        State.Ticks = 987;
        State.Board.At(5, 17) = '9';
        WriteHighScores(Folder.Path(), HighScoreTable{});
    }

    void Run()
    {
        EndGame(State, Host, [this] {
            ++Dialogs;
            // The window is hatched behind the dialog and the clock is off.
            EXPECT_TRUE(State.DialogOpen);
            EXPECT_FALSE(Host.TimerOn);
            Host.Calls.emplace_back("AskName");
            State.DialogOpen = false;  // as the dialog's close does
            return TypedName;
        });
    }

    HighScoreTable FromFile() const
    {
        HighScoreTable table;
        ReadHighScores(Folder.Path(), table);
        return table;
    }
};

struct RankCase {
    const char* Name;
    std::vector<std::int32_t> Stored;
    std::int32_t Score;
    std::optional<int> Rank;
};

class RankTest : public ::testing::TestWithParam<RankCase> {};

TEST_P(RankTest, AResultEntersOnlyAboveAStrictlyLowerScore)
{
    EXPECT_EQ(RankFor(TableWithScores(GetParam().Stored), GetParam().Score), GetParam().Rank);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RankTest,
    ::testing::Values(RankCase{"ZeroOnTheInitialTable", {}, 0, std::nullopt},
                      RankCase{"FirstPositiveScore", {}, 1, 1},
                      RankCase{"TieWithEntry10", {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, 10, std::nullopt},
                      RankCase{"TieAtRank3GoesBelowIt", {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, 80, 4},
                      RankCase{"Rank10", {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, 11, 10},
                      RankCase{"Rank1", {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}, 101, 1},
                      RankCase{"NegativeStoredScoresCompareSigned", {5, -3}, -2, 2}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EndGameTest, AScoreThatRanksNowhereShowsNoDialogAndWritesNothing)
{
    State.Score = 0;
    const std::string before = ReadBytes(Folder / "highscores.dat");
    Run();
    EXPECT_EQ(Dialogs, 0);
    EXPECT_EQ(Host.Calls, (std::vector<std::string>{"Wait 100", "DrawPlayfield"})) << "no hatch without a dialog";
    EXPECT_EQ(ReadBytes(Folder / "highscores.dat"), before);
    EXPECT_TRUE(State.GameOver);
    EXPECT_FALSE(Host.TimerOn);
}

TEST_F(EndGameTest, Rank1MovesEveryEntryDownAndDropsTheOldTenth)
{
    HighScoreTable stored = TableWithScores({100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
    // A short name over a longer one: the bytes behind the moved name stay.
    SetHighScoreName(stored, 2, "ABCDEFGHIJ");
    // A damaged length byte moves as ten characters, within the last slot.
    stored.Names[8] = {200, 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T'};
    WriteHighScores(Folder.Path(), stored);
    Run();
    const HighScoreTable table = FromFile();
    EXPECT_EQ(HighScoreName(table, 1), "Jörg");
    EXPECT_EQ(table.Scores[0], 4200);
    EXPECT_EQ(table.Levels[0], 3);
    EXPECT_EQ(table.LineCounts[0], 31);
    EXPECT_EQ(table.TickCounts[0], 987);
    for (int rank = 2; rank <= HighScoreRanks; ++rank) {
        const auto slot = static_cast<std::size_t>(rank - 1);
        const std::string moved = rank == 3    ? "ABCDEFGHIJ"
                                  : rank == 10 ? "KLMNOPQRST"
                                               : "P" + std::to_string(rank - 1);
        EXPECT_EQ(HighScoreName(table, rank), moved) << rank;
        EXPECT_EQ(table.Scores[slot], stored.Scores[slot - 1]) << rank;
        EXPECT_EQ(table.Levels[slot], rank - 1) << rank;
        EXPECT_EQ(table.LineCounts[slot], 10 * (rank - 1)) << rank;
        EXPECT_EQ(table.TickCounts[slot], 100 * (rank - 1)) << rank;
    }
    EXPECT_EQ(table.Names[1][0], 2);
    EXPECT_EQ(std::string(table.Names[1].begin() + 3, table.Names[1].end()), "CDEFGHIJ");
    EXPECT_EQ(table.Names[9][0], 10);
    EXPECT_EQ(table.Padding, stored.Padding);
    EXPECT_EQ(State.HighScores, table);
}

TEST_F(EndGameTest, Rank10ChangesOnlyTheLastEntry)
{
    const HighScoreTable stored = TableWithScores({100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
    WriteHighScores(Folder.Path(), stored);
    State.Score = 15;
    Run();
    HighScoreTable expected = stored;
    SetHighScoreName(expected, 10, "Jörg");
    expected.Scores[9] = 15;
    expected.Levels[9] = 3;
    expected.LineCounts[9] = 31;
    expected.TickCounts[9] = 987;
    const HighScoreTable table = FromFile();
    EXPECT_EQ(table, expected);
}

TEST_F(EndGameTest, TheFileNotTheTableInMemoryIsTheBasis)
{
    State.HighScores = TableWithScores({9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999});
    Run();
    EXPECT_EQ(Dialogs, 1);
    EXPECT_EQ(FromFile().Scores[0], 4200);
}

TEST_F(EndGameTest, AnEmptyNameIsStoredAsAnEmptyNameAndALongOneIsCutToTen)
{
    for (const auto& [typed, stored] : {std::pair<std::string, std::string>{"", ""},
                                        {"Ääääääääääää", "Ääääääääää"}}) {
        WriteHighScores(Folder.Path(), HighScoreTable{});
        TypedName = typed;
        State.Score = 10;
        Host.TimerOn = true;
        Run();
        const HighScoreTable table = FromFile();
        EXPECT_EQ(HighScoreName(table, 1), stored);
        EXPECT_EQ(table.Names[0][0], stored.empty() ? 0 : 10);
    }
}

TEST_F(EndGameTest, LeavesGameOverWithFreshPiecesAndZeroedCounters)
{
    State.WithLevels = true;
    State.LinesAtLastChange = 30;
    Run();
    EXPECT_TRUE(State.GameOver);
    EXPECT_EQ(State.Score, 0);
    EXPECT_EQ(State.Lines, 0);
    EXPECT_EQ(State.Ticks, 0);
    // Level, the last change and the choice of levels stay for the list and the next game.
    EXPECT_EQ(State.Level, 3);
    EXPECT_EQ(State.LinesAtLastChange, 30);
    EXPECT_TRUE(State.WithLevels);
    EXPECT_EQ(State.Board.At(5, 17), EmptyCell);
    for (const PieceCell& cell : State.CurrentPiece) {
        if (cell.Column >= 0) {
            EXPECT_EQ(State.Board.At(cell.Column, cell.Row), cell.Code);
        }
    }
    EXPECT_NE(State.NextKind, State.CurrentKind);
    // The hatch is on screen before the dialog asks, and the panel shows
    // "GAME OVER" once the new pieces are made.
    EXPECT_EQ(Host.Calls, (std::vector<std::string>{"RepaintNow", "AskName", "Wait 100", "DrawPlayfield"}));
    EXPECT_FALSE(Host.TimerOn);
}

// Another copy of the game in the same folder saves its result while this
// one asks for the name: the entry goes into the file as it is then, found
// its rank again by the same rule, and nothing of the other's is lost.
struct MeanwhileCase {
    const char* Name;
    std::int32_t TheirScore;
    std::int32_t OurScore;
    int TheirRank;
    std::optional<int> OurRank;  // none: it no longer ranks and is not stored
};

void PrintTo(const MeanwhileCase& c, std::ostream* out)
{
    *out << c.Name;
}

class AnotherCopySavesMeanwhile : public EndGameTest, public ::testing::WithParamInterface<MeanwhileCase> {};

TEST_P(AnotherCopySavesMeanwhile, BothResultsAreKeptInRankOrder)
{
    const MeanwhileCase& c = GetParam();
    const HighScoreTable stored = TableWithScores({100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
    WriteHighScores(Folder.Path(), stored);
    State.Score = c.OurScore;
    bool lockedWhileAsking = false;
    EndGame(State, Host, [&] {
        // The other copy's whole game end, run to its save.
        GameState theirs;
        theirs.Score = c.TheirScore;
        FakeHost theirHost{theirs, Folder.Path()};
        theirHost.TimerOn = true;
        EndGame(theirs, theirHost, [&] {
            theirs.DialogOpen = false;
            return std::string("Bernd");
        });
        // No lock is held while a dialog is open.
        const int other = ::open((Folder / "highscores.dat").c_str(), O_RDWR | O_CLOEXEC);
        lockedWhileAsking = LockWholeFile(other) != 0;
        ::close(other);
        State.DialogOpen = false;
        return std::string("Anna");
    });

    EXPECT_FALSE(lockedWhileAsking);
    EXPECT_TRUE(Host.Waits == std::vector<int>{100}) << "no wait for a lock";
    const HighScoreTable table = FromFile();
    std::vector<std::string> names;
    std::vector<std::int32_t> scores;
    for (int rank = 1; rank <= HighScoreRanks; ++rank) {
        names.push_back(HighScoreName(table, rank));
        scores.push_back(table.Scores[static_cast<std::size_t>(rank - 1)]);
    }
    std::vector<std::string> expectedNames;
    std::vector<std::int32_t> expectedScores;
    for (int rank = 1, old = 1; rank <= HighScoreRanks; ++rank) {
        if (rank == c.TheirRank) {
            expectedNames.emplace_back("Bernd");
            expectedScores.push_back(c.TheirScore);
        } else if (rank == c.OurRank) {
            expectedNames.emplace_back("Anna");
            expectedScores.push_back(c.OurScore);
        } else {
            expectedNames.push_back("P" + std::to_string(old));
            expectedScores.push_back(stored.Scores[static_cast<std::size_t>(old - 1)]);
            ++old;
        }
    }
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(scores, expectedScores);
    EXPECT_EQ(State.HighScores, table) << "the table in memory is the file's";
    EXPECT_TRUE(State.GameOver);
    EXPECT_EQ(State.Score, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AnotherCopySavesMeanwhile,
    ::testing::Values(
        // Found rank 6 at the game end, and lands one below it.
        MeanwhileCase{"TheirBetterResultPushesOursDown", 5000, 55, 1, 7},
        // Theirs goes below ours as the file held it, and ours is entered above it.
        MeanwhileCase{"TheirLowerResultStaysBelowOurs", 25, 55, 10, 6},
        // The older entry keeps the better rank, also between two copies.
        MeanwhileCase{"ATieGoesBelowTheEntryStoredFirst", 55, 55, 6, 7},
        MeanwhileCase{"ATieAtTheLastRankIsNotStored", 15, 15, 10, std::nullopt}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EndGameTest, AResultThatNoLongerRanksIsNotStoredAndTheGameEndsAsUsual)
{
    State.Score = 50;
    const HighScoreTable better = TableWithScores({900, 800, 700, 600, 500, 400, 300, 200, 100, 60});
    EndGame(State, Host, [&] {
        WriteHighScores(Folder.Path(), better);  // ten better results, by another copy
        State.DialogOpen = false;
        return std::string("Anna");
    });
    EXPECT_EQ(ReadBytes(Folder / "highscores.dat"), std::string(HighScoreTableOffset, '\0') + BytesOf(better));
    EXPECT_EQ(State.HighScores, better);
    EXPECT_TRUE(State.GameOver);
    EXPECT_EQ(Host.Calls, (std::vector<std::string>{"RepaintNow", "Wait 100", "DrawPlayfield"}))
        << "no message: the list shows the ten results that beat it";
}

TEST_F(EndGameTest, ALockHeldTooLongIsWaitedForThroughTheHostAndThenReportedLikeAFailedWrite)
{
    const std::string before = ReadBytes(Folder / "highscores.dat");
    const int other = ::open((Folder / "highscores.dat").c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_THROW(EndGame(State, Host,
                         [&] {
                             // Another program takes the lock while the name is asked for, and keeps it.
                             EXPECT_EQ(LockWholeFile(other), 0);
                             State.DialogOpen = false;
                             return std::string("Eva");
                         }),
                 HighScoreIoError);
    ::close(other);
    EXPECT_EQ(Host.Waits, std::vector<int>(LockWaitMs / LockRetryMs, LockRetryMs));
    EXPECT_EQ(ReadBytes(Folder / "highscores.dat"), before);
    EXPECT_EQ(HighScoreName(State.HighScores, 1), "Eva");
    EXPECT_EQ(State.Board.At(5, 17), '9');
    EXPECT_FALSE(State.GameOver);
}

TEST_F(EndGameTest, AFailedReadStopsTheClockAndChangesNothingElse)
{
    WriteBytes(Folder / "highscores.dat", std::string(100, '\0'));
    State.HighScores = TableWithScores({7});
    const GameState before = State;
    EXPECT_THROW(Run(), HighScoreIoError);
    EXPECT_FALSE(Host.TimerOn);
    EXPECT_EQ(Dialogs, 0);
    EXPECT_EQ(State.HighScores, before.HighScores);
    EXPECT_EQ(State.Board, before.Board);
    EXPECT_EQ(State.CurrentPiece, before.CurrentPiece);
    EXPECT_EQ(State.Score, 4200);
    EXPECT_FALSE(State.GameOver);
    EXPECT_EQ(ReadBytes(Folder / "highscores.dat"), std::string(100, '\0'));
}

TEST_F(EndGameTest, AFailedWriteKeepsTheEntryInMemoryAndTheBoardOfTheEndedGame)
{
    const auto fillTheDisk = [this] {
        // The disk fills up while the player types.
        std::filesystem::remove(Folder / "highscores.dat");
        std::filesystem::create_symlink("/dev/full", Folder / "highscores.dat");
        State.DialogOpen = false;
        return std::string("Eva");
    };
    EXPECT_THROW(EndGame(State, Host, fillTheDisk), HighScoreIoError);
    EXPECT_EQ(HighScoreName(State.HighScores, 1), "Eva");
    EXPECT_EQ(State.HighScores.Scores[0], 4200);
    EXPECT_EQ(State.Board.At(5, 17), '9');
    EXPECT_EQ(State.Score, 4200);
    EXPECT_FALSE(State.GameOver);
    EXPECT_FALSE(Host.TimerOn);
}

}  // namespace
