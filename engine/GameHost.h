#pragma once
// Everything the engine needs from the window it runs in. The main window
// implements it with Qt; the tests implement it with a fake that records the
// calls and never sleeps.

#include <cstdint>
#include <filesystem>
#include <string_view>

class GameHost {
public:
    virtual ~GameHost() = default;

    // The game timer. A game runs exactly while it is enabled; its interval
    // is the pace in milliseconds.
    virtual bool Timer1Enabled() const = 0;
    virtual void SetTimer1Enabled(bool enabled) = 0;
    virtual int Timer1Interval() const = 0;
    virtual void SetTimer1Interval(int ms) = 0;

    // Composes the playfield from the state and has it on screen before returning.
    virtual void DrawPlayfield() = 0;
    // Repaints the whole main window at once (hatched while DialogOpen is set).
    virtual void RepaintNow() = 0;
    // Blocks the thread; input that arrives meanwhile is handled afterwards, in order.
    virtual void Wait(int ms) = 0;
    // A modal message box with an OK button.
    virtual void ShowMessage(std::string_view text) = 0;

    // The start-game dialog: sets WithLevels; false when the player cancels.
    virtual bool ShowStartGameDialog() = 0;
    // The exit dialog; returns when the player stays (its close clears DialogOpen).
    virtual void ShowExitDialog() = 0;
    // Ends the running game with its high-score entry.
    virtual void EndGame() = 0;

    // Milliseconds since midnight; seeds the piece generator.
    virtual std::int64_t TimeOfDayMs() const = 0;
    // The folder that holds level.dat.
    virtual std::filesystem::path LevelDir() const = 0;
    // The folders of highscores.dat and Options.ini, there to write in.
    virtual std::filesystem::path ResultsDir() const = 0;
    virtual std::filesystem::path OptionsDir() const = 0;
};
