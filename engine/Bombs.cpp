#include "engine/Bombs.h"

#include <algorithm>

#include "engine/PieceGenerator.h"

namespace {

struct BoardCell {
    int Column = 0;
    int Row = 0;
};

constexpr int LargestBlastArea = 25;

struct DestroyedCells {
    std::array<BoardCell, LargestBlastArea> Cells{};
    std::size_t Count = 0;
};

constexpr int BlastRadius(PieceKind kind) {
    return kind == DynamiteKind ? 2 : 1;
}

DestroyedCells DestroyBlocksAround(GameState& state, BoardCell centre, int radius) {
    DestroyedCells destroyed;
    const int firstColumn = std::max(centre.Column - radius, 0);
    const int lastColumn = std::min(centre.Column + radius, BoardColumns - 1);
    const int firstRow = std::max(centre.Row - radius, 0);
    const int lastRow = std::min(centre.Row + radius, BoardRows - 1);
    for (int column = firstColumn; column <= lastColumn; ++column) {
        for (int row = firstRow; row <= lastRow; ++row) {
            CellCode& cell = state.Board.At(column, row);
            if (cell != EmptyCell) {
                cell = EmptyCell;
                destroyed.Cells[destroyed.Count++] = BoardCell{column, row};
                state.Score += PointsPerDestroyedBlock;
            }
        }
    }
    return destroyed;
}

// The window turns each drawn last-frame cell back into an empty one, so the
// area is empty once the sixth frame has been shown.
void PlayExplosion(GameState& state, GameHost& host, const DestroyedCells& destroyed) {
    for (CellCode frame = FirstExplosionFrame; frame <= LastExplosionFrame; ++frame) {
        for (std::size_t i = 0; i < destroyed.Count; ++i) {
            state.Board.At(destroyed.Cells[i].Column, destroyed.Cells[i].Row) = frame;
        }
        host.DrawPlayfield();
        host.Wait(ExplosionFrameMs);
    }
}

}  // namespace

void ExplodeBomb(GameState& state, GameHost& host, PieceKind kind) {
    if (kind != DynamiteKind && kind != BombKind) {
        return;
    }
    // The centre is the bomb that just landed, not the first cell of its code
    // on the board: a "7" or "8" from a level layout stays a plain block.
    const PieceCell& bomb = state.CurrentPiece[0];
    if (bomb.Code != PieceCode(kind) || state.Board.At(bomb.Column, bomb.Row) != bomb.Code) {
        return;  // not on the board (a level change replaced it): nothing to blow up
    }
    const DestroyedCells destroyed = DestroyBlocksAround(state, {bomb.Column, bomb.Row}, BlastRadius(kind));
    PlayExplosion(state, host, destroyed);
}
