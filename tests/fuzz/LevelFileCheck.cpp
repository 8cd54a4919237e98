// level.dat: every layout number and the level numbers that come round to it,
// against a plain reading of the file format that holds the whole file and
// splits it into lines.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Levels.h"
#include "tests/engine/FakeHost.h"
#include "tests/fuzz/FuzzChecks.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

using Problem = std::optional<std::string>;

constexpr int StartPaceMs = 700;

// The cell texts of the layouts as the file format describes them, each
// layout's at its number: the texts after the first '#' of every line whose
// text before it is exactly the number, joined in file order; a line's end is
// LF, with one CR before it dropped. All layouts come from one pass over the
// file: a pass for each of them took as long as all the reader's reads.
using LayoutTexts = std::array<std::string, LayoutCount + 1>;

// The layout whose number is exactly this text, or 0.
std::int32_t LayoutNamed(std::string_view number) {
    static const LayoutTexts names = [] {
        LayoutTexts all;
        for (std::int32_t layout = 1; layout <= LayoutCount; ++layout) all.at(layout) = std::to_string(layout);
        return all;
    }();
    const auto found = std::ranges::find(names.begin() + 1, names.end(), number);
    return found == names.end() ? 0 : static_cast<std::int32_t>(found - names.begin());
}

LayoutTexts CellTexts(std::string_view file) {
    LayoutTexts texts;
    while (!file.empty()) {
        const std::size_t end = std::min(file.find('\n'), file.size());
        std::string_view line = file.substr(0, end);
        file.remove_prefix(std::min(end + 1, file.size()));
        if (line.ends_with('\r')) line.remove_suffix(1);
        const std::size_t hash = line.find('#');
        const std::int32_t layout = hash == std::string_view::npos ? 0 : LayoutNamed(line.substr(0, hash));
        if (layout != 0) texts.at(layout).append(line.substr(hash + 1));
    }
    return texts;
}

// The board of a layout's cell text, or nothing where the reader must refuse it.
std::optional<Playfield> ExpectedLayout(std::string_view cells) {
    if (cells.size() < static_cast<std::size_t>(BoardCells)) return std::nullopt;
    Playfield board;
    for (int k = 0; k < BoardCells; ++k) {
        const char cell = cells[static_cast<std::size_t>(k)];
        if (!IsValidCellCode(cell)) return std::nullopt;
        board.At(k % BoardColumns, k / BoardColumns) = cell;
    }
    return board;
}

// A board the window would refuse to draw.
Problem InvalidCell(const Playfield& board) {
    for (int column = 0; column < BoardColumns; ++column) {
        for (int row = 0; row < BoardRows; ++row) {
            if (!IsValidCellCode(board.At(column, row))) {
                return "invalid cell code " + std::to_string(board.At(column, row)) + " in an accepted board";
            }
        }
    }
    return std::nullopt;
}

// One call of LoadLevel in a fresh running game on a board of '5's, checked
// against the expected layout.
Problem CheckOneLoad(const std::filesystem::path& folder, std::int32_t levelBefore, std::int32_t argument,
                     const std::optional<Playfield>& expected) {
    GameState state;
    state.Board.Fill('5');
    state.Level = levelBefore;
    const Playfield before = state.Board;
    FakeHost host(state, folder);
    host.IntervalMs = StartPaceMs;
    const std::int32_t level = argument != 0 ? argument : levelBefore + 1;
    const auto where = [level] { return " (level " + std::to_string(level) + ")"; };

    const bool loaded = LoadLevel(state, host, argument);

    if (state.Level != level) return "Level is " + std::to_string(state.Level) + where();
    if (state.LevelBanner) return "the banner is still set" + where();
    if (loaded != expected.has_value()) return std::string(loaded ? "accepted" : "refused") + where();
    if (!loaded) {
        if (state.Board != before || !host.Calls.empty() || host.IntervalMs != StartPaceMs) {
            return "a refused layout changed the game" + where();
        }
        return std::nullopt;
    }
    if (Problem invalid = InvalidCell(state.Board)) return *invalid + where();
    if (state.Board != *expected) return "the board differs from the layout" + where();
    static const std::vector<std::string> calls{"DrawPlayfield", "Wait 1000"};
    if (host.Calls != calls || !host.Frames.at(0).LevelBanner) return "not drawn once with the banner" + where();
    if (host.IntervalMs != StartPaceMs - 25) return "the pace did not rise by one step" + where();
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckLevelFile(Bytes file) {
    const std::filesystem::path& folder = FuzzFolder::With(LevelFileName, file);
    const LayoutTexts texts = CellTexts({reinterpret_cast<const char*>(file.data()), file.size()});
    for (std::int32_t layout = 1; layout <= LayoutCount; ++layout) {
        const std::optional<Playfield> expected = ExpectedLayout(texts.at(layout));
        // The level itself, and for a layout that loads (and for the first,
        // so that refusals are checked too) the next time round, reached as
        // "the next level".
        if (Problem problem = CheckOneLoad(folder, 0, layout, expected)) return problem;
        if (!expected && layout != 1) continue;
        if (Problem problem = CheckOneLoad(folder, layout + LayoutCount - 1, 0, expected)) return problem;
    }
    return std::nullopt;
}
