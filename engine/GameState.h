#pragma once
// The one record of everything the running program knows about the game.
// The main window owns the only instance; the engine, the drawing code, the
// dialogs and the high-score code all read and write its fields directly.

#include <array>
#include <cstdint>

#include "engine/HighScoreTable.h"

// One byte per board cell, a printable character because level layouts are
// read from a text file straight into the board:
//   'C' empty, '0'..'6' blocks of the seven pieces, '7'/'8' bombs,
//   '9' a plain block from a level layout, 'J'..'O' explosion frames 1 to 6.
using CellCode = char;
constexpr CellCode EmptyCell = 'C';
constexpr CellCode FirstExplosionFrame = 'J';
constexpr CellCode LastExplosionFrame = 'O';

constexpr int BoardColumns = 11;
constexpr int BoardRows = 18;
constexpr int BoardCells = BoardColumns * BoardRows;

// 0..6 the four-cell pieces (T, line, J, L, square, Z, S), 7 and 8 the bombs;
// -1 only as the generator's "choose at random".
using PieceKind = std::int8_t;
constexpr PieceKind RandomKind = -1;
constexpr PieceKind DynamiteKind = 7;  // blast radius 2
constexpr PieceKind BombKind = 8;      // blast radius 1

constexpr bool IsValidCellCode(char c) {
    return c == EmptyCell || (c >= '0' && c <= '9') || (c >= FirstExplosionFrame && c <= LastExplosionFrame);
}

// A cell a piece does not use is blank: (-1, -1) with code 'C'.
struct PieceCell {
    std::int32_t Column = -1;
    std::int32_t Row = -1;
    CellCode Code = EmptyCell;
    friend bool operator==(const PieceCell&, const PieceCell&) = default;
};

// The order of the four cells matters: the turning table moves cells by number.
using FallingPiece = std::array<PieceCell, 4>;

// 11 x 18 cells stored column by column, so cell (c, r) is element c * 18 + r.
// Every access goes through At(); no rule reaches outside the board.
class Playfield {
public:
    Playfield() { Cells.fill(EmptyCell); }
    CellCode& At(int column, int row) { return Cells[Index(column, row)]; }
    CellCode At(int column, int row) const { return Cells[Index(column, row)]; }
    void Fill(CellCode code) { Cells.fill(code); }
    friend bool operator==(const Playfield&, const Playfield&) = default;

private:
    static constexpr std::size_t Index(int column, int row) {
        return static_cast<std::size_t>(column * BoardRows + row);
    }
    std::array<CellCode, BoardCells> Cells{};
};

struct GameState {
    Playfield Board;  // all 'C' at start-up, so a running clock always finds valid codes
    FallingPiece CurrentPiece{};
    FallingPiece NextPiece{};
    PieceKind CurrentKind = 0;
    PieceKind NextKind = 0;
    std::uint8_t Rotation = 0;
    std::int8_t BlockStyle = 0;
    std::int32_t Ticks = 0;
    std::int32_t Score = 0;
    std::int32_t Lines = 0;
    std::int32_t LinesAtLastChange = 0;
    std::int32_t Level = 0;
    bool Paused = false;
    bool GameOver = false;
    bool LevelBanner = false;
    bool ShowGrid = false;
    bool DialogOpen = false;
    bool WithLevels = false;
    // One flag a menu button, from the top (mainwindow/Menu.h names them);
    // at most one is set: the button under the pointer, drawn red.
    std::array<bool, 6> MenuHover{};
    HighScoreTable HighScores{};
};

// Writes the used cells of CurrentPiece into Board; tests nothing, draws nothing.
void PlacePiece(GameState& state);
// Empties all 198 cells of Board.
void ClearBoard(GameState& state);
