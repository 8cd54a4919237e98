/*
 * Writes the falling piece into the board, or empties the board.
 */
#include "engine/GameState.h"

void PlacePiece(GameState& state) {
    for (const PieceCell& cell : state.CurrentPiece) {
        // A blank cell's (-1, -1) would give index -19, outside the board.
        if (cell.Code != EmptyCell) {
            state.Board.At(cell.Column, cell.Row) = cell.Code;
        }
    }
}

void ClearBoard(GameState& state) {
    state.Board.Fill(EmptyCell);
}
