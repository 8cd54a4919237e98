#include "engine/Levels.h"

#include <array>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/Speed.h"

namespace {

constexpr std::size_t ReadBlockSize = 64 * 1024;

// Gathers the cell text of one layout from a level file fed to it block by
// block. A line is looked at only until its number is known, the rest of a
// line of another layout is skipped in one search for its end, and at most
// the cells of one board are kept, so that neither a huge file nor one
// endless line is ever held in memory.
class LayoutCollector {
public:
    explicit LayoutCollector(std::int32_t layoutNumber) : Wanted(std::to_string(layoutNumber)) {}

    void Take(std::string_view block);
    // Characters after the 198th are ignored, so nothing more need be read.
    [[nodiscard]] bool IsComplete() const { return Text.size() >= static_cast<std::size_t>(BoardCells); }
    [[nodiscard]] const std::string& Cells() const { return Text; }

private:
    enum class Part { Number, Cells, Skipped };

    void TakeOne(char c);
    void StartLine();
    void TakeNumber(char c);
    void TakeCell(char c);
    void Append(char c);

    std::string Wanted;
    std::string Text;
    Part Where = Part::Number;
    std::size_t NumberLength = 0;
    // A CR counts as a cell only when something other than the LF of a line
    // end follows it, so it waits here for the next byte.
    bool PendingReturn = false;
};

void LayoutCollector::Take(std::string_view block) {
    while (!block.empty() && !IsComplete()) {
        if (Where == Part::Skipped) {
            const std::size_t lineEnd = block.find('\n');
            if (lineEnd == std::string_view::npos) {
                return;
            }
            block.remove_prefix(lineEnd);
        }
        TakeOne(block.front());
        block.remove_prefix(1);
    }
}

void LayoutCollector::TakeOne(char c) {
    if (c == '\n') {
        StartLine();
        return;
    }
    if (Where == Part::Number) {
        TakeNumber(c);
    } else if (Where == Part::Cells) {
        TakeCell(c);
    }
}

void LayoutCollector::StartLine() {
    Where = Part::Number;
    NumberLength = 0;
    PendingReturn = false;
}

// Only the exact number counts: "01#" or " 1#" belong to no layout.
void LayoutCollector::TakeNumber(char c) {
    if (c == '#') {
        Where = NumberLength == Wanted.size() ? Part::Cells : Part::Skipped;
    } else if (NumberLength < Wanted.size() && Wanted[NumberLength] == c) {
        ++NumberLength;
    } else {
        Where = Part::Skipped;
    }
}

void LayoutCollector::TakeCell(char c) {
    if (PendingReturn) {
        Append('\r');
    }
    PendingReturn = c == '\r';
    if (!PendingReturn) {
        Append(c);
    }
}

void LayoutCollector::Append(char c) {
    if (!IsComplete()) {
        Text.push_back(c);
    }
}

// Joins the cell texts of all lines that belong to the layout, reading no
// further than the layout needs; nothing when the file cannot be opened or a
// read fails part-way.
std::optional<std::string> CollectLayoutText(const std::filesystem::path& levelFile, std::int32_t layoutNumber) {
    std::ifstream file(levelFile, std::ios::binary);
    if (!file.is_open()) {
        return std::nullopt;
    }
    LayoutCollector collector(layoutNumber);
    std::array<char, ReadBlockSize> block;  // filled by each read before use
    while (!collector.IsComplete() && file.read(block.data(), block.size()).gcount() > 0) {
        collector.Take({block.data(), static_cast<std::size_t>(file.gcount())});
    }
    if (file.bad()) {
        return std::nullopt;
    }
    return collector.Cells();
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
    const std::optional<Playfield> layout = ReadLayout(host.LevelDir() / LevelFileName, LayoutNumber(state.Level));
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
