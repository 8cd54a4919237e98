/*
 * Drives StartNewGame, FormKeyDown, PauseWhileAway and Timer1Timer by direct calls and checks the
 * game state together with what the fake host recorded. No real clock runs: host.TimerOn tells
 * whether the game is running, and a test makes a tick by calling Timer1Timer itself. The order of
 * host.Calls matters as much as its content, since it shows what the player sees first. Tests that
 * press a key to prepare a situation clear that list before the step they check, or expect the
 * earlier entries in it.
 */
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Control.h"
#include "engine/Tick.h"
#include "tests/engine/TestSupport.h"

namespace {

using Calls = std::vector<std::string>;

// The program with a level file whose first layout has a row of rubble.
class NewGame : public ::testing::Test {
protected:
    // Written before each test, so a test may remove the file without disturbing the others.
    void SetUp() override { folder.Write("level.dat", LevelFileLines(1, {"99.99.99.99"})); }

    GameState state;
    TempFolder folder;
    // Built from both members above, so it has to be declared after them.
    FakeHost host{state, folder.Path};
};

// The parameter is the player's choice in the start dialog: true for a game with levels, false for
// one without. The layout of level 1 is loaded either way; the level number shown is what differs.
class NewGameLevels : public NewGame, public ::testing::WithParamInterface<bool> {};

TEST_P(NewGameLevels, LoadsLevelOneMakesTwoPiecesAndStartsTheClock) {
    host.ChooseLevels = GetParam();
    // Leftovers of an earlier game, each different from what a new game should hold, so a field
    // that is not reset shows up in the checks below.
    state.GameOver = true;
    state.Ticks = 40;
    state.Score = 900;
    state.Lines = 12;
    state.LinesAtLastChange = 10;
    state.NextKind = 3;
    host.ClockMs = 5'000;

    StartNewGame(state, host);

    EXPECT_EQ(host.Calls, (Calls{"ShowStartGameDialog", "RepaintNow", "DrawPlayfield", "Wait 1000", "Wait 100"}));
    EXPECT_TRUE(host.Frames[0].LevelBanner);
    EXPECT_EQ(state.Level, GetParam() ? 1 : 0) << "a game without levels shows level 0";
    EXPECT_FALSE(state.Paused);
    EXPECT_FALSE(state.GameOver);
    EXPECT_NE(state.NextKind, 3);
    EXPECT_NE(state.CurrentKind, state.NextKind);
    EXPECT_EQ(state.Ticks, 0);
    EXPECT_EQ(state.Score, 0);
    EXPECT_EQ(state.Lines, 0);
    EXPECT_EQ(state.LinesAtLastChange, 0);
    EXPECT_TRUE(host.TimerOn);
    EXPECT_EQ(host.IntervalMs, 700);

    // A single row given to BoardFromRows is the bottom one. The piece is random to the test, so
    // its cells are taken from the state; slots that hold EmptyCell belong to pieces with fewer
    // than four cells and must not be written over the layout.
    Playfield expected = BoardFromRows({"99.99.99.99"});
    for (const PieceCell& cell : state.CurrentPiece) {
        if (cell.Code != EmptyCell) {
            expected.At(cell.Column, cell.Row) = cell.Code;
        }
    }
    EXPECT_EQ(state.Board, expected) << "the layout with the first piece written in";
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutLevels, NewGameLevels, ::testing::Bool());

TEST_F(NewGame, TheFirstTickShowsTheFirstPieceOneRowLower) {
    StartNewGame(state, host);
    // Copied before the tick, which moves the piece in the state. A cell at row r here has to be
    // drawn at row r + 1.
    const FallingPiece first = state.CurrentPiece;

    Timer1Timer(state, host);

    ASSERT_EQ(host.Calls.back(), "DrawPlayfield");
    for (std::size_t i = 0; i < 4; ++i) {
        if (first[i].Code != EmptyCell) {
            EXPECT_EQ(host.Frames.back().Board.At(first[i].Column, first[i].Row + 1), first[i].Code);
        }
    }
}

TEST_F(NewGame, EndsARunningGameBeforeAskingHowToPlay) {
    // A clock that is on is what makes StartNewGame treat the game as running, so this one line is
    // enough to have EndGame called.
    host.TimerOn = true;

    StartNewGame(state, host);

    ASSERT_GE(host.Calls.size(), 2u);
    EXPECT_EQ(host.Calls[0], "EndGame");
    EXPECT_EQ(host.Calls[1], "ShowStartGameDialog");
    EXPECT_EQ(host.CountOf("EndGame"), 1);
    EXPECT_TRUE(host.TimerOn);
}

TEST_F(NewGame, CancellingAfterARunningGameLeavesTheGameOver) {
    host.TimerOn = true;
    host.StartGameAccepted = false;

    StartNewGame(state, host);

    // The old game is ended before the dialog opens, so cancelling cannot bring it back: the state
    // stays at game over with the clock off.
    EXPECT_EQ(host.Calls, (Calls{"EndGame", "ShowStartGameDialog"}));
    EXPECT_TRUE(state.GameOver);
    EXPECT_FALSE(host.TimerOn);
}

TEST_F(NewGame, CancellingLeavesAPausedGamePaused) {
    // Paused with the clock off, so the game does not count as running and is not ended before the
    // dialog. That is why cancelling can leave the score and the board untouched.
    state.Paused = true;
    state.Score = 1200;
    state.Board = BoardFromRows({"1234.....56"});
    host.StartGameAccepted = false;

    StartNewGame(state, host);

    EXPECT_EQ(host.Calls, Calls{"ShowStartGameDialog"});
    EXPECT_TRUE(state.Paused);
    EXPECT_EQ(state.Score, 1200);
    EXPECT_EQ(state.Board, BoardFromRows({"1234.....56"}));
    EXPECT_FALSE(host.TimerOn);
}

TEST_F(NewGame, ReplacesAPausedGameWithoutEndingIt) {
    state.Paused = true;

    StartNewGame(state, host);

    // Since EndGame is not called for a paused game, replacing one skips whatever the host does at
    // a game's end.
    EXPECT_EQ(host.CountOf("EndGame"), 0);
    EXPECT_FALSE(state.Paused);
    EXPECT_TRUE(host.TimerOn);
}

TEST_F(NewGame, WithoutItsLevelFileDoesNotStart) {
    std::filesystem::remove(folder.Path / "level.dat");
    state.Paused = true;
    state.GameOver = true;

    StartNewGame(state, host);

    // The level is loaded after the dialog and the repaint, but before the first drawing and the
    // waits, so a failed load leaves neither in the list. By then the level is already 1 and both
    // flags are cleared, while the clock has not been started.
    EXPECT_EQ(host.Calls, (Calls{"ShowStartGameDialog", "RepaintNow", "ShowMessage Fehler beim laden von Level 1"}));
    EXPECT_EQ(state.Level, 1);
    EXPECT_FALSE(state.Paused);
    EXPECT_FALSE(state.GameOver);
    EXPECT_FALSE(host.TimerOn);
}

// A running game with a T in the open middle of the board.
class Keys : public ::testing::Test {
protected:
    void SetUp() override {
        host.TimerOn = true;
        host.IntervalMs = 700;
        PutPiece(state, 0, 0, 6);
    }

    // The board holds the piece in play and nothing else.
    void ExpectOnlyThePieceInTheBoard() {
        // Starts from an empty board, so a cell left behind at the piece's old place makes the
        // comparison fail, as does a cell of the piece that was not written.
        Playfield expected;
        for (const PieceCell& cell : state.CurrentPiece) {
            expected.At(cell.Column, cell.Row) = cell.Code;
        }
        EXPECT_EQ(state.Board, expected);
    }

    GameState state;
    FakeHost host{state};
};

// Indexed by the numeric value of Key, so the names must stand in the order of that enumeration; a
// new key needs its name at the same position.
constexpr std::array<const char*, 8> KeyNames{"Up", "Down", "Left", "Right", "Ctrl", "P", "Escape", "Other"};

// What one key press should do to the piece. Rotation is the value expected afterwards, and a
// value other than 0 also marks the case as a turn, which changes how Columns and Rows are read.
struct KeyCase {
    Key Pressed;
    int Columns;      // shift of every cell, or of cell 1 for a turn
    int Rows;
    int Rotation;
    friend std::ostream& operator<<(std::ostream& out, const KeyCase& k) {
        return out << KeyNames[static_cast<std::size_t>(k.Pressed)];
    }
};

// P and Escape are left out because they do not act on the piece; they have their own tests below.
// Other stays in to show that a key without a meaning still leads to one drawing.
constexpr std::array<KeyCase, 6> KeyTable{{
    {Key::Up, +1, -1, 1},
    {Key::Ctrl, +1, -1, 1},
    {Key::Down, 0, +1, 0},
    {Key::Left, -1, 0, 0},
    {Key::Right, +1, 0, 0},
    {Key::Other, 0, 0, 0},
}};

class KeyWhileRunning : public Keys, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyWhileRunning, MovesOrTurnsThenPlacesAndDraws) {
    const KeyCase& key = GetParam();
    const FallingPiece before = state.CurrentPiece;
    const bool turns = key.Rotation != 0;

    FormKeyDown(state, host, key.Pressed);

    EXPECT_EQ(state.Rotation, key.Rotation);
    for (std::size_t i = 0; i < 4; ++i) {
        // Left has rotation 0, so all four cells must move by -1 column. Up has rotation 1, so
        // only the first cell moves, by +1 column and -1 row, and the other three must stay: this
        // quarter turn of the T changes a single cell.
        const bool shifted = !turns || i == 0;
        EXPECT_EQ(state.CurrentPiece[i].Column, before[i].Column + (shifted ? key.Columns : 0)) << "cell " << i + 1;
        EXPECT_EQ(state.CurrentPiece[i].Row, before[i].Row + (shifted ? key.Rows : 0)) << "cell " << i + 1;
    }
    ExpectOnlyThePieceInTheBoard();
    EXPECT_EQ(host.Calls, Calls{"DrawPlayfield"});
    EXPECT_TRUE(host.TimerOn);
    EXPECT_EQ(state.Ticks, 0) << "keys never count as fall steps";
}

INSTANTIATE_TEST_SUITE_P(KeyTable, KeyWhileRunning, ::testing::ValuesIn(KeyTable));

TEST_F(Keys, HoldingDownMovesOneRowPerRepeatButNeverLands) {
    // Twenty presses are more than the board has rows, so the last ones meet the floor. They leave
    // the piece where it is but still draw, hence the count of 20 below.
    for (int repeat = 0; repeat < 20; ++repeat) {
        FormKeyDown(state, host, Key::Down);
    }

    EXPECT_EQ(state.CurrentPiece[3], (PieceCell{5, 17, '0'})) << "the stem rests on the floor";
    EXPECT_EQ(state.CurrentKind, 0) << "only the tick lands a piece";
    EXPECT_EQ(state.Score, 0);
    EXPECT_EQ(host.CountOf("DrawPlayfield"), 20);
    ExpectOnlyThePieceInTheBoard();
}

TEST_F(Keys, PPausesAndAnyKeyThenOnlyResumes) {
    FormKeyDown(state, host, Key::P);

    EXPECT_TRUE(state.Paused);
    EXPECT_FALSE(host.TimerOn);
    EXPECT_EQ(host.Calls, Calls{"DrawPlayfield"});

    // Taken while the game is paused, so that it shows whether the resuming key was also carried
    // out as a move.
    const FallingPiece before = state.CurrentPiece;
    FormKeyDown(state, host, Key::Left);

    EXPECT_FALSE(state.Paused);
    EXPECT_TRUE(host.TimerOn);
    EXPECT_EQ(state.CurrentPiece, before) << "the key that resumes does not move the piece";
    ExpectOnlyThePieceInTheBoard();
}

struct AnyKey {
    Key Pressed;
    friend std::ostream& operator<<(std::ostream& out, const AnyKey& k) {
        return out << KeyNames[static_cast<std::size_t>(k.Pressed)];
    }
};

constexpr std::array<AnyKey, 8> AllKeys{{
    {Key::Up}, {Key::Down}, {Key::Left}, {Key::Right}, {Key::Ctrl}, {Key::P}, {Key::Escape}, {Key::Other},
}};

// P and Escape are the cases to watch: a second P must not pause again, and Escape must not open
// the exit dialog.
class KeyWhilePaused : public Keys, public ::testing::WithParamInterface<AnyKey> {};

TEST_P(KeyWhilePaused, ResumesAndDoesNothingElse) {
    FormKeyDown(state, host, Key::P);
    const FallingPiece before = state.CurrentPiece;
    // The P press above has recorded its own drawing; without clearing it the check below would
    // find two.
    host.Calls.clear();

    FormKeyDown(state, host, GetParam().Pressed);

    EXPECT_FALSE(state.Paused);
    EXPECT_TRUE(host.TimerOn);
    EXPECT_EQ(state.CurrentPiece, before);
    EXPECT_EQ(state.Rotation, 0);
    EXPECT_FALSE(state.DialogOpen);
    EXPECT_EQ(host.Calls, Calls{"DrawPlayfield"});
}

INSTANTIATE_TEST_SUITE_P(EveryKey, KeyWhilePaused, ::testing::ValuesIn(AllKeys));

TEST(PauseKey, DoesNothingWhenNoGameRuns) {
    for (const bool gameOver : {false, true}) {
        GameState state;
        FakeHost host(state);
        state.GameOver = gameOver;

        FormKeyDown(state, host, Key::P);
        // If P had wrongly set the pause, this second key would resume and start the clock, so the
        // pair of presses also catches a pause that shows no other effect.
        FormKeyDown(state, host, Key::Down);

        EXPECT_FALSE(state.Paused);
        EXPECT_FALSE(host.TimerOn) << "no key may start the clock outside a game";
        EXPECT_EQ(state.Board, Playfield{});
    }
}

TEST_F(Keys, APlayerAwayGetsThePauseOfThePKeyAndAnyKeyGoesOn) {
    // A twin of the game that is paused with the P key, as the model to compare with. It has to be
    // copied before anything happens to the fixture's game, and its host is set up by hand because
    // SetUp prepares only the fixture's own.
    GameState pressed = state;
    FakeHost pressedHost(pressed);
    pressedHost.TimerOn = true;
    pressedHost.IntervalMs = host.IntervalMs;
    FormKeyDown(pressed, pressedHost, Key::P);

    PauseWhileAway(state, host);

    EXPECT_TRUE(state.Paused);
    EXPECT_FALSE(host.TimerOn);
    EXPECT_EQ(host.Calls, pressedHost.Calls);
    ASSERT_EQ(host.Frames.size(), 1u);
    EXPECT_EQ(host.Frames[0].Board, pressedHost.Frames[0].Board) << "the same picture: PAUSE over an empty well";
    EXPECT_EQ(state.Board, pressed.Board);
    EXPECT_EQ(state.CurrentPiece, pressed.CurrentPiece);

    const FallingPiece before = state.CurrentPiece;
    FormKeyDown(state, host, Key::Down);
    EXPECT_FALSE(state.Paused);
    EXPECT_TRUE(host.TimerOn);
    EXPECT_EQ(state.CurrentPiece, before) << "the key that goes on does not move the piece";
}

TEST(PlayerAway, LeavesAGameThatIsNotRunningAsItIs) {
    struct Case {
        const char* Name;
        bool GameOver;
        bool PausedByP;
    };
    for (const Case& c : {Case{"before the first game", false, false}, Case{"after a game's end", true, false},
                          Case{"paused by P", false, true}}) {
        GameState state;
        FakeHost host(state);
        PutPiece(state, 0, 0, 6);
        state.GameOver = c.GameOver;
        // The clock must be on for P to pause anything. In that case it goes on, off with P, stays
        // off through PauseWhileAway, and comes on again with Down; in the other two it is off
        // throughout.
        host.TimerOn = c.PausedByP;
        if (c.PausedByP) {
            FormKeyDown(state, host, Key::P);
        }
        const GameState before = state;
        host.Calls.clear();

        PauseWhileAway(state, host);

        EXPECT_EQ(host.Calls, Calls{}) << c.Name << ": nothing is drawn";
        EXPECT_EQ(state.Paused, before.Paused) << c.Name;
        EXPECT_FALSE(host.TimerOn) << c.Name << ": no clock starts";
        FormKeyDown(state, host, Key::Down);
        EXPECT_EQ(host.TimerOn, c.PausedByP) << c.Name << ": a key goes on only after a pause of a game";
    }
}

TEST_F(Keys, APlayerWhoLeavesUnderTheExitDialogFindsTheGamePausedOnceItHasClosed) {
    // Runs inside the Escape press below, while the dialog is open. PauseWhileAway has no effect
    // there, so the caller has to ask again after the dialog has closed, or the game would go on
    // without its player.
    host.WhileExitDialogOpen = [&] {
        PauseWhileAway(state, host);
        EXPECT_FALSE(state.Paused) << "the dialog holds the game still by its own rule";
        EXPECT_TRUE(host.TimerOn);
        Timer1Timer(state, host);
    };
    const FallingPiece before = state.CurrentPiece;

    FormKeyDown(state, host, Key::Escape);
    EXPECT_EQ(host.Calls, (Calls{"RepaintNow", "ShowExitDialog", "DrawPlayfield"}));
    // The window asks again once the dialog has closed, and the player is still away.
    PauseWhileAway(state, host);

    EXPECT_TRUE(state.Paused);
    EXPECT_FALSE(host.TimerOn);
    // Still 0, so the tick made under the dialog did not count as a fall step.
    EXPECT_EQ(state.Ticks, 0);
    EXPECT_EQ(state.CurrentPiece, before);
}

TEST_F(Keys, EscapeHoldsTheGameStillWhileTheExitDialogIsOpen) {
    state.Lines = 5;  // a speed-up would be due
    std::vector<bool> flagWhileOpen;
    host.WhileExitDialogOpen = [&] {
        flagWhileOpen.push_back(state.DialogOpen);
        for (int tick = 0; tick < 5; ++tick) {
            Timer1Timer(state, host);  // the clock keeps firing under the dialog
        }
    };
    const GameState before = state;

    FormKeyDown(state, host, Key::Escape);

    // One entry means the dialog was opened once, and its value that DialogOpen was already set by
    // then. Without this check the ones below would also pass if the callback had never run.
    EXPECT_EQ(flagWhileOpen, std::vector<bool>{true});
    EXPECT_EQ(host.Calls, (Calls{"RepaintNow", "ShowExitDialog", "DrawPlayfield"}));
    EXPECT_FALSE(state.DialogOpen);
    EXPECT_EQ(state.Ticks, 0);
    EXPECT_EQ(state.CurrentPiece, before.CurrentPiece);
    // With a speed-up due, a tick that got through under the dialog could have shortened the
    // interval, so the unchanged 700 shows that the five ticks were ignored.
    EXPECT_EQ(host.IntervalMs, 700);

    // The speed-up held back by the dialog comes now and takes 25 off the interval. Ticks reads 1
    // after these two calls, not 2, so it is no plain count of timer calls.
    Timer1Timer(state, host);
    Timer1Timer(state, host);
    EXPECT_EQ(host.IntervalMs, 675) << "play goes on where it was";
    EXPECT_EQ(state.Ticks, 1);
}

}  // namespace
