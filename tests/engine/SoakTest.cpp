// A long random run of play, headless: ticks, keys, new games, level changes
// on a level file made for it, bombs and game ends, with the rules that must
// hold at all times checked after every single event. QK_SOAK_EVENTS sets the
// number of events for a long run; the ordinary run is short.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/Control.h"
#include "engine/Levels.h"
#include "engine/Tick.h"
#include "tests/engine/TestSupport.h"

namespace {

constexpr long DefaultEvents = 100000;

long SoakEvents() {
    const char* setting = std::getenv("QK_SOAK_EVENTS");
    return setting != nullptr ? std::strtol(setting, nullptr, 10) : DefaultEvents;
}

// The level files the games meet, chosen afresh for each new game.
enum class LevelFile { FullRows, Gaps, Damaged, Missing };

// FullRows: ten full rows under open space, which the first landing clears at
// once, so that games race through the level changes and past level 26.
// Gaps: the same rows each lacking the cell in the middle column, where every
// piece comes in, so that random play clears rows now and then. Damaged: the
// full rows with one layout holding a character that is no cell code, so
// that a level change fails. Some layouts carry a bomb code as a plain block.
std::string SoakLevelFile(LevelFile kind, std::int32_t damagedLayout) {
    std::string file;
    for (std::int32_t layout = 1; layout <= LayoutCount; ++layout) {
        for (int row = 0; row < BoardRows; ++row) {
            std::string cells(BoardColumns, row >= 8 ? static_cast<char>('0' + (layout + row) % 10) : 'C');
            if (row >= 8 && kind == LevelFile::Gaps) cells[BoardColumns / 2] = 'C';
            if (row == 8 && layout % 3 == 0) cells[1] = '7';
            if (row == 17 && kind == LevelFile::Damaged && layout == damagedLayout) cells[0] = 'X';
            file += std::to_string(layout) + "#" + cells + "\r\n";
        }
    }
    return file;
}

constexpr std::uint8_t RotationsOf(PieceKind kind) {
    constexpr std::array<std::uint8_t, 9> rotations{4, 2, 4, 4, 1, 2, 2, 1, 1};
    return rotations[static_cast<std::size_t>(kind)];
}

enum class Event { Start, Tick, Key };

class Soak : public ::testing::Test {
protected:
    void SetUp() override {
        // A tick while the exit dialog is open must hold the game still.
        host.WhileExitDialogOpen = [this] {
            const GameState before = state;
            Timer1Timer(state, host);
            EXPECT_EQ(state.Ticks, before.Ticks);
            EXPECT_EQ(state.Board, before.Board);
        };
    }

    Event RunEvent();
    void PressKey();
    void StartGame();
    void Account(Event event, const GameState& before);
    void CheckRules(const GameState& before, long event);
    void CheckPiece(const std::string& where) const;
    void CheckCounters(const GameState& before, const std::string& where) const;

    GameState state;
    TempFolder folder;
    FakeHost host{state, folder.Path};
    std::mt19937 random{20261216};
    bool PieceMayBeOffBoard = true;  // until the first game starts
    bool GameStarted = false;        // by the last event, which reset the counters

    long Games = 0;
    long LevelChanges = 0;
    long FailedLevelChanges = 0;
    std::int32_t HighestLevel = 0;
    std::int64_t RowsRemoved = 0;
    long BombsExploded = 0;
};

void Soak::StartGame() {
    const int file = std::uniform_int_distribution<int>(0, 19)(random);
    const LevelFile kind = file < 12 ? LevelFile::FullRows
                           : file < 17 ? LevelFile::Gaps
                           : file < 19 ? LevelFile::Damaged
                                       : LevelFile::Missing;
    std::filesystem::remove(folder.Path / "level.dat");
    if (kind != LevelFile::Missing) {
        folder.Write("level.dat", SoakLevelFile(kind, std::uniform_int_distribution<std::int32_t>(2, 26)(random)));
    }
    host.StartGameAccepted = std::uniform_int_distribution<int>(0, 9)(random) != 0;
    host.ChooseLevels = std::uniform_int_distribution<int>(0, 3)(random) != 0;
    const bool wasRunning = host.TimerOn;
    StartNewGame(state, host);
    GameStarted = host.TimerOn && (!wasRunning || host.CountOf("ShowStartGameDialog") == 1);
    Games += GameStarted ? 1 : 0;
}

void Soak::PressKey() {
    constexpr std::array<Key, 14> keys{Key::Left, Key::Left,  Key::Left,   Key::Right, Key::Right, Key::Right, Key::Up,
                                       Key::Up,   Key::Ctrl,  Key::Down,   Key::Down,  Key::P,     Key::Escape,
                                       Key::Other};
    FormKeyDown(state, host, keys[std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(random)]);
}

// A running game mostly ticks and gets keys; a new game is asked for now and
// then, and always soon after a game has ended or stopped.
Event Soak::RunEvent() {
    host.ClockMs += std::uniform_int_distribution<int>(0, 999)(random);
    const int roll = std::uniform_int_distribution<int>(0, 999)(random);
    const bool running = host.TimerOn;
    GameStarted = false;
    if (roll < 2 || (!running && !state.Paused && roll < 300)) {
        StartGame();
        return Event::Start;
    }
    if (running && roll < 750) {
        Timer1Timer(state, host);
        return Event::Tick;
    }
    PressKey();
    return Event::Key;
}

// Counts what happened, and follows whether the piece in play stands in the
// board: a new layout replaces the board under it, and it is written in
// again at its next move, at every key and when a game starts.
void Soak::Account(Event event, const GameState& before) {
    const bool fallStep = state.Ticks > before.Ticks;
    const bool levelChange = event == Event::Tick && !fallStep && state.Level != before.Level;
    LevelChanges += levelChange ? 1 : 0;
    FailedLevelChanges += levelChange && !host.TimerOn ? 1 : 0;
    if (levelChange) {
        PieceMayBeOffBoard = true;
    } else if (event == Event::Key || fallStep || GameStarted) {
        PieceMayBeOffBoard = false;
    }
    RowsRemoved += GameStarted ? 0 : state.Lines - before.Lines;
    BombsExploded += host.CountOf("Wait 90") / 6;
    HighestLevel = std::max(HighestLevel, state.Level);
}

void Soak::CheckPiece(const std::string& where) const {
    EXPECT_NE(state.CurrentKind, state.NextKind) << where;
    EXPECT_LT(state.Rotation, RotationsOf(state.CurrentKind)) << where;
    for (const PieceCell& cell : state.CurrentPiece) {
        if (cell.Code == EmptyCell) continue;
        ASSERT_TRUE(cell.Column >= 0 && cell.Column < BoardColumns && cell.Row >= 0 && cell.Row < BoardRows)
            << "piece cell outside the board" << where;
        if (!PieceMayBeOffBoard) {
            EXPECT_EQ(state.Board.At(cell.Column, cell.Row), cell.Code) << "piece not written where it stands" << where;
        }
    }
}

// Points grow only by the table for the rows of one landing and by 30 for
// each block a bomb destroyed; a level is reached only after ten rows each.
void Soak::CheckCounters(const GameState& before, const std::string& where) const {
    EXPECT_GE(state.Ticks, 0) << where;
    EXPECT_GE(state.Lines, state.LinesAtLastChange) << where;
    EXPECT_GE(state.LinesAtLastChange, 0) << where;
    if (!GameStarted) {
        const std::int32_t rows = state.Lines - before.Lines;
        const std::int32_t bombPoints = state.Score - before.Score - PointsFor(rows);
        EXPECT_TRUE(rows >= 0 && rows <= BoardRows) << rows << " rows at once" << where;
        EXPECT_TRUE(bombPoints >= 0 && bombPoints <= 25 * 30 && bombPoints % 30 == 0)
            << "points " << before.Score << " -> " << state.Score << " for " << rows << " rows" << where;
    }
    if (state.WithLevels) {
        EXPECT_GE(state.Lines, 10 * (state.Level - 1)) << "level " << state.Level << where;
    }
    // The pace of a game with levels follows its level while the game goes
    // on; a failed level change or start leaves the pace of the level before.
    if (state.WithLevels && (host.TimerOn || state.Paused)) {
        EXPECT_EQ(host.IntervalMs, std::max(100, 700 - 25 * (state.Level - 1))) << where;
    }
    EXPECT_TRUE(host.IntervalMs >= 100 && host.IntervalMs <= 700) << host.IntervalMs << " ms" << where;
}

void Soak::CheckRules(const GameState& before, long event) {
    std::ostringstream where;
    where << " after event " << event << " (game " << Games << ")";
    if (host.TimerOn) {
        for (int column = 0; column < BoardColumns; ++column) {
            for (int row = 0; row < BoardRows; ++row) {
                ASSERT_TRUE(IsValidCellCode(state.Board.At(column, row)))
                    << "cell (" << column << ", " << row << ")" << where.str();
            }
        }
        CheckPiece(where.str());
    }
    if (Games > 0) CheckCounters(before, where.str());
}

TEST_F(Soak, RandomPlayKeepsEveryRuleAfterEveryEvent) {
    const long events = SoakEvents();
    for (long event = 1; event <= events && !HasFailure(); ++event) {
        const GameState before = state;
        Account(RunEvent(), before);
        CheckRules(before, event);
        host.Calls.clear();
        host.Frames.clear();
        host.Waits.clear();
        host.Messages.clear();
    }
    std::cout << events << " events: " << Games << " games, " << RowsRemoved << " rows, " << BombsExploded
              << " bombs, " << LevelChanges << " level changes (" << FailedLevelChanges
              << " failed), highest level " << HighestLevel << "\n";
    EXPECT_GT(LevelChanges, 0);
    EXPECT_GT(FailedLevelChanges, 0);
    EXPECT_GT(BombsExploded, 0);
}

}  // namespace
