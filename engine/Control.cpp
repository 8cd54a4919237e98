#include "engine/Control.h"

#include "engine/Levels.h"
#include "engine/Moves.h"
#include "engine/PieceGenerator.h"
#include "engine/Speed.h"

namespace {

void ResetCounters(GameState& state) {
    state.Ticks = 0;
    state.Score = 0;
    state.Lines = 0;
    state.LinesAtLastChange = 0;
}

void Resume(GameState& state, GameHost& host) {
    host.SetTimer1Enabled(true);
    state.Paused = false;
}

// Only a running game can be paused: resuming starts the clock, and the clock
// must never run on a board that is not a game's.
void Pause(GameState& state, GameHost& host) {
    if (!host.Timer1Enabled()) {
        return;
    }
    host.SetTimer1Enabled(false);
    state.Paused = true;
}

void OpenExitDialog(GameState& state, GameHost& host) {
    // The clock keeps firing under the dialog; the flag keeps the game still
    // until the dialog's close handler clears it.
    state.DialogOpen = true;
    host.RepaintNow();
    host.ShowExitDialog();
}

void TryMove(GameState& state, Direction direction) {
    // A blocked move simply does nothing; in particular Down never lands a piece.
    static_cast<void>(MovePiece(state, direction));
}

void ActOnKey(GameState& state, GameHost& host, Key key) {
    switch (key) {
    case Key::Up:
    case Key::Ctrl:
        RotatePiece(state);
        break;
    case Key::Down:
        TryMove(state, Direction::Down);
        break;
    case Key::Left:
        TryMove(state, Direction::Left);
        break;
    case Key::Right:
        TryMove(state, Direction::Right);
        break;
    case Key::P:
        Pause(state, host);
        break;
    case Key::Escape:
        OpenExitDialog(state, host);
        break;
    case Key::Other:
        break;
    }
}

}  // namespace

void StartNewGame(GameState& state, GameHost& host) {
    if (host.Timer1Enabled()) {
        host.EndGame();
    }
    if (!host.ShowStartGameDialog()) {
        return;
    }
    host.RepaintNow();
    state.Paused = false;
    state.GameOver = false;
    // Every game starts on the layout of level 1; a game without levels shows level 0.
    if (!LoadLevel(state, host, 1)) {
        host.ShowMessage("Fehler beim laden von Level 1");
        return;
    }
    if (!state.WithLevels) {
        state.Level = 0;
    }
    MakeFirstPieces(state, host);
    ResetCounters(state);
    host.SetTimer1Interval(StartIntervalMs);
    host.SetTimer1Enabled(true);
}

void FormKeyDown(GameState& state, GameHost& host, Key key) {
    // While paused, any key only resumes the game.
    if (state.Paused) {
        Resume(state, host);
    } else {
        ActOnKey(state, host, key);
    }
    PlacePiece(state);
    host.DrawPlayfield();
}

void PauseWhileAway(GameState& state, GameHost& host) {
    // The level banner and the animations block the thread, so the window
    // tells of the player's leaving only once they are over.
    if (state.DialogOpen || !host.Timer1Enabled()) {
        return;
    }
    Pause(state, host);
    PlacePiece(state);
    host.DrawPlayfield();
}
