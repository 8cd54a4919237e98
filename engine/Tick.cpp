#include "engine/Tick.h"

#include <string>

#include "engine/Bombs.h"
#include "engine/Levels.h"
#include "engine/Moves.h"
#include "engine/PieceGenerator.h"
#include "engine/Speed.h"

namespace {

constexpr int RowsPerSpeedUp = 5;
constexpr int RowsPerLevel = 10;
constexpr int ClearedRowsShownMs = 200;

std::int32_t RowsSinceLastChange(const GameState& state) {
    return state.Lines - state.LinesAtLastChange;
}

bool IsSpeedUpDue(const GameState& state, const GameHost& host) {
    return !state.WithLevels && RowsSinceLastChange(state) >= RowsPerSpeedUp && CanSpeedUp(host);
}

bool IsLevelChangeDue(const GameState& state) {
    return state.WithLevels && RowsSinceLastChange(state) >= RowsPerLevel;
}

void ChangeLevel(GameState& state, GameHost& host) {
    if (LoadLevel(state, host, 0)) {
        state.LinesAtLastChange = state.Lines;
        return;
    }
    // Without its layout the game cannot go on; it stops without a result.
    host.SetTimer1Enabled(false);
    host.ShowMessage("Fehler beim laden von Level " + std::to_string(state.Level));
}

bool IsSpawnPlaceTaken(const GameState& state) {
    for (const PieceCell& cell : state.CurrentPiece) {
        if (cell.Code != EmptyCell && state.Board.At(cell.Column, cell.Row) != EmptyCell) {
            return true;
        }
    }
    return false;
}

void Land(GameState& state, GameHost& host) {
    ExplodeBomb(state, host, state.CurrentKind);
    BringNextPieceIntoPlay(state, host);
    // The spawn test comes before the rows are cleared, so a landing that
    // completes rows can still end the game.
    const bool gameEnded = IsSpawnPlaceTaken(state);
    if (gameEnded) {
        host.EndGame();
    }
    ClearFullRows(state, host);
    // Written now, after the rows have moved, so that a piece whose first fall
    // step is blocked still leaves its blocks behind when it lands.
    if (!gameEnded) {
        PlacePiece(state);
    }
}

void FallStep(GameState& state, GameHost& host) {
    ++state.Ticks;
    if (MovePiece(state, Direction::Down)) {
        PlacePiece(state);
        host.DrawPlayfield();
        return;
    }
    Land(state, host);
}

bool IsRowFull(const Playfield& board, int row) {
    for (int column = 0; column < BoardColumns; ++column) {
        if (board.At(column, row) == EmptyCell) {
            return false;
        }
    }
    return true;
}

void EmptyRow(Playfield& board, int row) {
    for (int column = 0; column < BoardColumns; ++column) {
        board.At(column, row) = EmptyCell;
    }
}

// Moves every row above the gap down by one. The top row is emptied after each
// shift; left as it was, its blocks would also stand one row lower.
void CloseGap(Playfield& board, int gapRow) {
    for (int row = gapRow; row > 0; --row) {
        for (int column = 0; column < BoardColumns; ++column) {
            board.At(column, row) = board.At(column, row - 1);
        }
    }
    EmptyRow(board, 0);
}

}  // namespace

void Timer1Timer(GameState& state, GameHost& host) {
    // The timer keeps firing under a modal dialog; this holds the game still.
    if (state.DialogOpen) {
        return;
    }
    if (IsSpeedUpDue(state, host)) {
        SpeedUp(host);
        state.LinesAtLastChange = state.Lines;
        return;
    }
    if (IsLevelChangeDue(state)) {
        ChangeLevel(state, host);
        return;
    }
    FallStep(state, host);
}

void ClearFullRows(GameState& state, GameHost& host) {
    std::array<bool, BoardRows> fullRows{};
    int count = 0;
    for (int row = 0; row < BoardRows; ++row) {
        fullRows[static_cast<std::size_t>(row)] = IsRowFull(state.Board, row);
        if (fullRows[static_cast<std::size_t>(row)]) {
            EmptyRow(state.Board, row);
            ++count;
        }
    }
    if (count == 0) {
        return;
    }
    // The emptied rows show as gaps for a moment before the rows above fall.
    host.DrawPlayfield();
    host.Wait(ClearedRowsShownMs);
    state.Lines += count;
    state.Score += PointsFor(count);
    // Closing from the top down leaves the rows below each closed gap where
    // they were, so the numbers of the lower gaps stay valid.
    for (int row = 0; row < BoardRows; ++row) {
        if (fullRows[static_cast<std::size_t>(row)]) {
            CloseGap(state.Board, row);
        }
    }
}
