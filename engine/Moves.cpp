#include "engine/Moves.h"

#include <algorithm>

namespace {

struct CellShift {
    int Columns = 0;
    int Rows = 0;
};

// One row of the turning table: from a kind and rotation, the shift of each
// of the cells 1 to 4 and the rotation after the turn.
struct Turn {
    PieceKind Kind;
    std::uint8_t From;
    std::array<CellShift, 4> Shifts;
    std::uint8_t To;
};

// Seen on screen, the T turns a quarter counter-clockwise about cell 2 (stem
// down, right, up, left), J and L about cell 3; the line toggles about cell 2,
// Z and S about cell 3, first a quarter counter-clockwise, then back. The
// square and the bombs have no rows and never turn.
constexpr std::array<Turn, 18> TurningTable{{
    {0, 0, {{{+1, -1}, {}, {}, {}}}, 1},
    {0, 1, {{{}, {}, {}, {-1, -1}}}, 2},
    {0, 2, {{{}, {}, {-1, +1}, {}}}, 3},
    {0, 3, {{{-1, +1}, {}, {+1, -1}, {+1, +1}}}, 0},
    {1, 0, {{{-1, +1}, {}, {+1, -1}, {+2, -2}}}, 1},
    {1, 1, {{{+1, -1}, {}, {-1, +1}, {-2, +2}}}, 0},
    {2, 0, {{{-1, +1}, {-2, 0}, {}, {+1, -1}}}, 1},
    {2, 1, {{{+1, +1}, {0, +2}, {}, {-1, -1}}}, 2},
    {2, 2, {{{+1, -1}, {+2, 0}, {}, {-1, +1}}}, 3},
    {2, 3, {{{-1, -1}, {0, -2}, {}, {+1, +1}}}, 0},
    {3, 0, {{{0, +2}, {-1, +1}, {}, {+1, -1}}}, 1},
    {3, 1, {{{+2, 0}, {+1, +1}, {}, {-1, -1}}}, 2},
    {3, 2, {{{0, -2}, {+1, -1}, {}, {-1, +1}}}, 3},
    {3, 3, {{{-2, 0}, {-1, -1}, {}, {+1, +1}}}, 0},
    {5, 0, {{{0, +2}, {-1, +1}, {}, {-1, -1}}}, 1},
    {5, 1, {{{0, -2}, {+1, -1}, {}, {+1, +1}}}, 0},
    {6, 0, {{{-1, +1}, {-2, 0}, {}, {+1, +1}}}, 1},
    {6, 1, {{{+1, -1}, {+2, 0}, {}, {-1, -1}}}, 0},
}};

// A row left out of the table above would be filled with zeros and turn kind
// 0 from rotation 0 a second time; no (kind, rotation) may appear twice.
constexpr bool HasOneRowPerRotation() {
    for (std::size_t i = 0; i < TurningTable.size(); ++i) {
        for (std::size_t j = i + 1; j < TurningTable.size(); ++j) {
            if (TurningTable[i].Kind == TurningTable[j].Kind && TurningTable[i].From == TurningTable[j].From) {
                return false;
            }
        }
    }
    return true;
}
static_assert(HasOneRowPerRotation());

constexpr CellShift ShiftOf(Direction direction) {
    switch (direction) {
    case Direction::Down:
        return {0, +1};
    case Direction::Left:
        return {-1, 0};
    case Direction::Right:
        return {+1, 0};
    }
    return {};
}

bool IsOnBoard(const PieceCell& cell) {
    return cell.Column >= 0 && cell.Column < BoardColumns && cell.Row >= 0 && cell.Row < BoardRows;
}

bool CoversOwnCell(const GameState& state, const PieceCell& cell) {
    return std::any_of(state.CurrentPiece.begin(), state.CurrentPiece.end(), [&](const PieceCell& own) {
        return own.Column == cell.Column && own.Row == cell.Row;
    });
}

PieceCell Shifted(PieceCell cell, CellShift shift) {
    if (cell.Code != EmptyCell) {
        cell.Column += shift.Columns;
        cell.Row += shift.Rows;
    }
    return cell;
}

// Lifts the piece out of the board at its old place and takes over the
// proposed cells; the caller writes them into the board with PlacePiece.
void TakeCells(GameState& state, const FallingPiece& proposed) {
    for (std::size_t i = 0; i < state.CurrentPiece.size(); ++i) {
        PieceCell& current = state.CurrentPiece[i];
        if (current.Code != EmptyCell) {
            state.Board.At(current.Column, current.Row) = EmptyCell;
        }
        if (proposed[i].Code != EmptyCell) {
            current = proposed[i];
        }
    }
}

const Turn* FindTurn(PieceKind kind, std::uint8_t rotation) {
    const auto* turn = std::find_if(TurningTable.begin(), TurningTable.end(), [&](const Turn& row) {
        return row.Kind == kind && row.From == rotation;
    });
    return turn == TurningTable.end() ? nullptr : turn;
}

}  // namespace

bool CanPlace(const GameState& state, const FallingPiece& proposed) {
    return std::all_of(proposed.begin(), proposed.end(), [&](const PieceCell& cell) {
        if (cell.Code == EmptyCell) {
            return true;
        }
        if (!IsOnBoard(cell)) {
            return false;
        }
        return state.Board.At(cell.Column, cell.Row) == EmptyCell || CoversOwnCell(state, cell);
    });
}

bool MovePiece(GameState& state, Direction direction) {
    FallingPiece proposed = state.CurrentPiece;
    for (PieceCell& cell : proposed) {
        cell = Shifted(cell, ShiftOf(direction));
    }
    if (!CanPlace(state, proposed)) {
        return false;
    }
    TakeCells(state, proposed);
    return true;
}

void RotatePiece(GameState& state) {
    const Turn* turn = FindTurn(state.CurrentKind, state.Rotation);
    if (turn == nullptr) {
        return;
    }
    FallingPiece proposed = state.CurrentPiece;
    for (std::size_t i = 0; i < proposed.size(); ++i) {
        proposed[i] = Shifted(proposed[i], turn->Shifts[i]);
    }
    if (!CanPlace(state, proposed)) {
        return;
    }
    state.Rotation = turn->To;
    TakeCells(state, proposed);
}
