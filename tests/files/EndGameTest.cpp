// The end of a game: which results enter the table, how the table makes
// room, what is saved, and what a failing high-score file leaves behind.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../engine/FakeHost.h"
#include "ProgramFolder.h"
#include "highscores/EndGame.h"
#include "highscores/HighScoreFile.h"
#include "highscores/HighScoreNames.h"

namespace {

// A table whose ranks 1 to 10 hold the given scores and the names "P1" to "P10".
HighScoreTable TableWithScores(const std::vector<std::int32_t>& scores)
{
    // Ranks without a given score get 0. The other fields are multiples of the rank, so an entry
    // can be recognised after it has moved: 30 lines and 300 ticks belong to the old rank 3.
    HighScoreTable table;
    for (int rank = 1; rank <= HighScoreRanks; ++rank) {
        const auto slot = static_cast<std::size_t>(rank - 1);
        table.Scores[slot] = slot < scores.size() ? scores[slot] : 0;
        table.Levels[slot] = rank;
        table.LineCounts[slot] = 10 * rank;
        table.TickCounts[slot] = 100 * rank;
        SetHighScoreName(table, rank, "P" + std::to_string(rank));
    }
    return table;
}

// Each test starts from a running game with 4200 points and an initial high-score file, so the
// result takes rank 1 unless the test changes the score or the file. The block at column 5, row 17
// shows later whether the board was reset.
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
        // The callback stands in for the name dialog. It logs itself among the host's calls, so
        // one list shows the order of repaint, question and final drawing.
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
        // Reads into a new table, so the tests see what was saved and not what is held in memory.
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

// The rank is the first entry with a lower score, so 80 passes the equal entry at rank 3 and lands
// at 4. In the signed case -2 beats -3 and gets rank 2; compared as unsigned it would also exceed
// 5 and get rank 1.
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
    // Zero does not exceed the zeros of the initial table, so no rank is found. The game still
    // ends and draws as usual.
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
    // The changed table must be on disk before the run, because the end of the game reads its
    // entries from there.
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
        // Each entry is expected one rank lower. The long name goes from 2 to 3, and the damaged
        // one from 9 to 10, where its length byte 200 has become 10.
        const std::string moved = rank == 3    ? "ABCDEFGHIJ"
                                  : rank == 10 ? "KLMNOPQRST"
                                               : "P" + std::to_string(rank - 1);
        EXPECT_EQ(HighScoreName(table, rank), moved) << rank;
        EXPECT_EQ(table.Scores[slot], stored.Scores[slot - 1]) << rank;
        EXPECT_EQ(table.Levels[slot], rank - 1) << rank;
        EXPECT_EQ(table.LineCounts[slot], 10 * (rank - 1)) << rank;
        EXPECT_EQ(table.TickCounts[slot], 100 * (rank - 1)) << rank;
    }
    // "P1" with its length byte covers the first three bytes of the slot. The remaining eight
    // still belong to the "ABCDEFGHIJ" that stood there before.
    EXPECT_EQ(table.Names[1][0], 2);
    EXPECT_EQ(std::string(table.Names[1].begin() + 3, table.Names[1].end()), "CDEFGHIJ");
    EXPECT_EQ(table.Names[9][0], 10);
    EXPECT_EQ(table.Padding, stored.Padding);
    // The table in memory must equal the saved one byte for byte, leftover name bytes and padding
    // included.
    EXPECT_EQ(0, std::memcmp(&State.HighScores, &table, sizeof table));
}

TEST_F(EndGameTest, Rank10ChangesOnlyTheLastEntry)
{
    const HighScoreTable stored = TableWithScores({100, 90, 80, 70, 60, 50, 40, 30, 20, 10});
    WriteHighScores(Folder.Path(), stored);
    // 15 lies between the 20 at rank 9 and the 10 at rank 10, so just the last entry is replaced
    // and nothing moves.
    State.Score = 15;
    Run();
    HighScoreTable expected = stored;
    SetHighScoreName(expected, 10, "Jörg");
    expected.Scores[9] = 15;
    expected.Levels[9] = 3;
    expected.LineCounts[9] = 31;
    expected.TickCounts[9] = 987;
    const HighScoreTable table = FromFile();
    EXPECT_EQ(0, std::memcmp(&expected, &table, sizeof table));
}

TEST_F(EndGameTest, TheFileNotTheTableInMemoryIsTheBasis)
{
    // These scores would keep 4200 off the list. That the dialog appears and rank 1 is taken shows
    // that the file was read over them.
    State.HighScores = TableWithScores({9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999});
    Run();
    EXPECT_EQ(Dialogs, 1);
    EXPECT_EQ(FromFile().Scores[0], 4200);
}

TEST_F(EndGameTest, AnEmptyNameIsStoredAsAnEmptyNameAndALongOneIsCutToTen)
{
    for (const auto& [typed, stored] : {std::pair<std::string, std::string>{"", ""},
                                        {"Ääääääääääää", "Ääääääääää"}}) {
        // A run zeroes the score, stops the clock and saves its entry, so each round has to set
        // all three up again.
        WriteHighScores(Folder.Path(), HighScoreTable{});
        TypedName = typed;
        State.Score = 10;
        Host.TimerOn = true;
        Run();
        const HighScoreTable table = FromFile();
        EXPECT_EQ(HighScoreName(table, 1), stored);
        // The first byte of a slot is the length. Ten umlauts give 10, so the limit counts
        // letters, each stored in a single byte.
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
        // Cells with a negative column are not on the board and must not be used as an index.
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

TEST_F(EndGameTest, AFailedReadStopsTheClockAndChangesNothingElse)
{
    // 100 bytes are too few even for the ten name slots of 11 bytes each, so the read fails before
    // a whole table is there.
    WriteBytes(Folder / "highscores.dat", std::string(100, '\0'));
    State.HighScores = TableWithScores({7});
    const GameState before = State;
    EXPECT_THROW(Run(), HighScoreIoError);
    // The clock is stopped before the file is read, so it stays off although the exception cuts
    // the rest short.
    EXPECT_FALSE(Host.TimerOn);
    EXPECT_EQ(Dialogs, 0);
    EXPECT_EQ(0, std::memcmp(&State.HighScores, &before.HighScores, sizeof before.HighScores));
    EXPECT_EQ(State.Board, before.Board);
    EXPECT_EQ(State.CurrentPiece, before.CurrentPiece);
    EXPECT_EQ(State.Score, 4200);
    EXPECT_FALSE(State.GameOver);
    EXPECT_EQ(ReadBytes(Folder / "highscores.dat"), std::string(100, '\0'));
}

TEST_F(EndGameTest, AFailedWriteKeepsTheEntryInMemoryAndTheBoardOfTheEndedGame)
{
    // The file can be swapped inside the callback because the table has been read by then. Done
    // earlier, it would make the read fail instead of the write.
    const auto fillTheDisk = [this] {
        // The disk fills up while the player types.
        std::filesystem::remove(Folder / "highscores.dat");
        // On Linux, writes to /dev/full fail with "no space left on device", which gives a full
        // disk without filling one.
        std::filesystem::create_symlink("/dev/full", Folder / "highscores.dat");
        State.DialogOpen = false;
        return std::string("Eva");
    };
    EXPECT_THROW(EndGame(State, Host, fillTheDisk), HighScoreIoError);
    // The entry is put into the table in memory before saving. The reset of board, score and
    // pieces comes after saving, so the exception leaves the ended game as it was.
    EXPECT_EQ(HighScoreName(State.HighScores, 1), "Eva");
    EXPECT_EQ(State.HighScores.Scores[0], 4200);
    EXPECT_EQ(State.Board.At(5, 17), '9');
    EXPECT_EQ(State.Score, 4200);
    EXPECT_FALSE(State.GameOver);
    EXPECT_FALSE(Host.TimerOn);
}

}  // namespace
