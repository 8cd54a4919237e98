#pragma once
// Small helpers for writing boards and level files in tests.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/GameState.h"
#include "engine/PieceGenerator.h"
#include "tests/engine/FakeHost.h"

// A board from its lowest rows, written top to bottom with '.' for an empty
// cell; the rows above them are empty.
inline Playfield BoardFromRows(std::initializer_list<std::string_view> lowestRows) {
    Playfield board;
    int row = BoardRows - static_cast<int>(lowestRows.size());
    for (std::string_view text : lowestRows) {
        EXPECT_EQ(text.size(), static_cast<std::size_t>(BoardColumns)) << text;
        for (int column = 0; column < BoardColumns && column < static_cast<int>(text.size()); ++column) {
            const char c = text[static_cast<std::size_t>(column)];
            board.At(column, row) = c == '.' ? EmptyCell : c;
        }
        ++row;
    }
    return board;
}

// Makes a piece of the given kind the piece in play, shifted from its spawn
// cells, and writes it into the board.
inline void PutPiece(GameState& state, PieceKind kind, int columns = 0, int rows = 0) {
    FakeHost generatorHost(state);
    state.CurrentKind = GeneratePiece(state, generatorHost, kind);
    for (PieceCell& cell : state.CurrentPiece) {
        if (cell.Code != EmptyCell) {
            cell.Column += columns;
            cell.Row += rows;
        }
    }
    PlacePiece(state);
}

// One row as text, '.' for an empty cell, so failures read like the board.
inline std::string RowText(const Playfield& board, int row) {
    std::string text;
    for (int column = 0; column < BoardColumns; ++column) {
        const char c = board.At(column, row);
        text += c == EmptyCell ? '.' : c;
    }
    return text;
}

inline int CountBlocks(const Playfield& board) {
    int count = 0;
    for (int column = 0; column < BoardColumns; ++column) {
        for (int row = 0; row < BoardRows; ++row) {
            count += board.At(column, row) != EmptyCell ? 1 : 0;
        }
    }
    return count;
}

// The lines of one layout in a level file, one line per row: the lowest rows
// as for BoardFromRows, the rows above them empty.
inline std::string LevelFileLines(int layout, std::initializer_list<std::string_view> lowestRows,
                                  std::string_view lineEnd = "\r\n") {
    std::string lines;
    const Playfield board = BoardFromRows(lowestRows);
    for (int row = 0; row < BoardRows; ++row) {
        lines += std::to_string(layout) + "#";
        for (int column = 0; column < BoardColumns; ++column) {
            lines += board.At(column, row);
        }
        lines += lineEnd;
    }
    return lines;
}

// A program folder of its own for one test, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        std::string name = std::string("qk-") + test->test_suite_name() + "-" + test->name() + "-" + std::to_string(stamp);
        for (char& c : name) {
            c = c == '/' ? '_' : c;
        }
        Path = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(Path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    void Write(const std::string& fileName, std::string_view content) const {
        std::ofstream file(Path / fileName, std::ios::binary);
        file << content;
    }

    std::filesystem::path Path;
};
