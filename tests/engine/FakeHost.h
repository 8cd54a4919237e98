#pragma once
// A window for the engine that records what the engine asks of it and never
// sleeps. Like the real window it owns the view of the one GameState: drawing
// while the clock runs turns the last explosion frame back into empty cells.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameHost.h"
#include "engine/GameState.h"

// What one DrawPlayfield showed: the board, the banner and the status panel,
// whose time is counted at the pace in force.
struct Frame {
    Playfield Board;
    bool LevelBanner = false;
    std::int32_t Level = 0;
    std::int32_t Score = 0;
    std::int32_t Lines = 0;
    int IntervalMs = 0;
};

class FakeHost : public GameHost {
public:
    // One folder for level.dat, highscores.dat and Options.ini, as the portable game has them.
    explicit FakeHost(GameState& state, std::filesystem::path folder = {})
        : State(state), Folder(std::move(folder)) {}

    bool Timer1Enabled() const override { return TimerOn; }
    void SetTimer1Enabled(bool enabled) override { TimerOn = enabled; }
    int Timer1Interval() const override { return IntervalMs; }
    void SetTimer1Interval(int ms) override { IntervalMs = ms; }

    void DrawPlayfield() override {
        Calls.emplace_back("DrawPlayfield");
        Frames.push_back(Frame{State.Board, State.LevelBanner, State.Level, State.Score, State.Lines, IntervalMs});
        // The board is drawn only while the clock runs, and a drawn last
        // explosion frame becomes an empty cell.
        if (TimerOn) {
            EmptyLastExplosionFrames();
        }
    }
    void RepaintNow() override { Calls.emplace_back("RepaintNow"); }
    void Wait(int ms) override {
        Calls.push_back("Wait " + std::to_string(ms));
        Waits.push_back(ms);
        ClockMs += ms;  // time goes on while the thread is blocked
    }
    void ShowMessage(std::string_view text) override {
        Calls.push_back("ShowMessage " + std::string(text));
        Messages.emplace_back(text);
    }
    bool ShowStartGameDialog() override {
        Calls.emplace_back("ShowStartGameDialog");
        if (!StartGameAccepted) {
            return false;
        }
        State.WithLevels = ChooseLevels;
        return true;
    }
    void ShowExitDialog() override {
        Calls.emplace_back("ShowExitDialog");
        if (WhileExitDialogOpen) {
            WhileExitDialogOpen();
        }
        State.DialogOpen = false;  // the player stays; the close handler clears the flag
    }
    void EndGame() override {
        Calls.emplace_back("EndGame");
        TimerOn = false;
        State.GameOver = true;
    }
    std::int64_t TimeOfDayMs() const override { return ClockMs; }
    std::filesystem::path LevelDir() const override { return Folder; }
    std::filesystem::path ResultsDir() const override { return Folder; }
    std::filesystem::path OptionsDir() const override { return Folder; }

    int CountOf(const std::string& call) const {
        int count = 0;
        for (const std::string& c : Calls) {
            count += c == call ? 1 : 0;
        }
        return count;
    }

    // Settings the tests choose.
    bool TimerOn = false;
    int IntervalMs = 0;
    std::int64_t ClockMs = 0;
    bool StartGameAccepted = true;
    bool ChooseLevels = true;
    std::function<void()> WhileExitDialogOpen;

    // What the engine asked for.
    std::vector<std::string> Calls;
    std::vector<Frame> Frames;
    std::vector<int> Waits;
    std::vector<std::string> Messages;

private:
    void EmptyLastExplosionFrames() {
        for (int column = 0; column < BoardColumns; ++column) {
            for (int row = 0; row < BoardRows; ++row) {
                if (State.Board.At(column, row) == LastExplosionFrame) {
                    State.Board.At(column, row) = EmptyCell;
                }
            }
        }
    }

    GameState& State;
    std::filesystem::path Folder;
};
