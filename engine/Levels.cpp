#include "engine/Levels.h"

#include <fstream>
#include <string>

#include "engine/Speed.h"

namespace {

// Joins the cell texts of all lines that belong to the layout; nothing when
// the file cannot be opened or a read fails part-way.
std::optional<std::string> CollectLayoutText(const std::filesystem::path& levelFile, std::int32_t layoutNumber) {
    std::ifstream file(levelFile);
    if (!file.is_open()) {
        return std::nullopt;
    }
    const std::string wanted = std::to_string(layoutNumber);
    std::string text;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Only the exact number counts: "01#" or " 1#" belong to no layout.
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos && line.compare(0, hash, wanted) == 0) {
            text.append(line, hash + 1);
        }
    }
    if (file.bad()) {
        return std::nullopt;
    }
    return text;
}

}  // namespace

std::optional<Playfield> ReadLayout(const std::filesystem::path& levelFile, std::int32_t layoutNumber) {
    const std::optional<std::string> text = CollectLayoutText(levelFile, layoutNumber);
    if (!text || text->size() < static_cast<std::size_t>(BoardCells)) {
        return std::nullopt;
    }
    Playfield board;
    for (int k = 0; k < BoardCells; ++k) {
        const char cell = (*text)[static_cast<std::size_t>(k)];
        // The characters go into the board unchanged, and the window draws
        // whatever the board holds, so anything else is refused here.
        if (!IsValidCellCode(cell)) {
            return std::nullopt;
        }
        board.At(k % BoardColumns, k / BoardColumns) = cell;
    }
    return board;
}

bool LoadLevel(GameState& state, GameHost& host, std::int32_t level) {
    state.Level = level != 0 ? level : state.Level + 1;
    const std::optional<Playfield> layout = ReadLayout(host.ProgramDir() / LevelFileName, LayoutNumber(state.Level));
    if (!layout) {
        return false;
    }
    state.Board = *layout;
    // Nothing is drawn after the wait, so the banner stays until the next drawing.
    state.LevelBanner = true;
    host.DrawPlayfield();
    host.Wait(LevelBannerMs);
    state.LevelBanner = false;
    if (CanSpeedUp(host)) {
        SpeedUp(host);
    }
    return true;
}
