// Options.ini: reading gives values in range, and a write after the read
// changes only the two key lines of section Game, adds only what is missing,
// keeps every other line and the file's permissions, and reads back.

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/OptionsFile.h"
#include "tests/fuzz/FuzzChecks.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {

using Problem = std::optional<std::string>;

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr auto KeptPermissions = std::filesystem::perms(0640);

// The lines of a text split at LF, each without one CR before its LF.
std::vector<std::string_view> LinesOf(std::string_view text) {
    if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A line the write may have put in: one of its two keys with the value it
// wrote, spelt in any letter case, or the header of section Game, or the
// empty line before a new section.
bool MayBeWritten(std::string_view line, std::string_view grid, std::string_view blockType) {
    std::string lower(line.size(), ' ');
    std::ranges::transform(line, lower.begin(), Lower);
    return lower == "grid=" + std::string(grid) || lower == "blocktype=" + std::string(blockType) ||
           lower == "[game]" || lower.empty();
}

// The new line replaces an old key line: same key as written before, new value.
bool Replaces(std::string_view oldLine, std::string_view newLine) {
    const std::size_t equals = oldLine.find('=');
    const std::size_t newEquals = newLine.find('=');
    return equals != std::string_view::npos && newEquals != std::string_view::npos &&
           TrimBlanks(oldLine.substr(0, equals)) == newLine.substr(0, newEquals);
}

// Walks old and new lines side by side: every old line must come back, the
// same or as a key line with the new value, and at most four lines are new.
Problem CheckKeptLines(std::string_view before, std::string_view after, std::string_view grid,
                       std::string_view blockType) {
    const std::vector<std::string_view> oldLines = LinesOf(before);
    const std::vector<std::string_view> newLines = LinesOf(after);
    std::size_t o = 0;
    int added = 0;
    int replaced = 0;
    for (std::string_view line : newLines) {
        if (o < oldLines.size() && line == oldLines[o]) {
            ++o;
        } else if (!MayBeWritten(line, grid, blockType)) {
            return "a line the write did not make: " + std::string(line);
        } else if (o < oldLines.size() && Replaces(oldLines[o], line)) {
            ++o;
            ++replaced;
        } else {
            ++added;
        }
    }
    if (o != oldLines.size()) return "old line lost: " + std::string(oldLines[o]);
    if (added + replaced > 4 || replaced > 2) return "too many lines changed";
    return std::nullopt;
}

Problem CheckLineEnds(std::string_view after) {
    std::size_t at = 0;
    while ((at = after.find('\n', at)) != std::string_view::npos) {
        if (at == 0 || after[at - 1] != '\r') return "a line that does not end in CR LF";
        ++at;
    }
    return after.ends_with("\r\n") ? std::nullopt : Problem("the file does not end in CR LF");
}

Problem CheckRead(const GameState& state) {
    if (state.BlockStyle < 0 || state.BlockStyle > 3) return "block style " + std::to_string(state.BlockStyle);
    return std::nullopt;
}

// Writes options that differ from the ones read, and checks the bytes.
Problem CheckWrite(const std::filesystem::path& folder, std::string_view before, GameState state) {
    state.ShowGrid = !state.ShowGrid;
    state.BlockStyle = static_cast<std::int8_t>((state.BlockStyle + 1) % 4);
    const std::string grid = state.ShowGrid ? "1" : "0";
    const std::string blockType = std::to_string(state.BlockStyle);
    std::filesystem::permissions(OptionsPath(folder), KeptPermissions);

    if (const std::optional<std::string> failure = WriteOptions(state, folder)) return "write failed: " + *failure;

    const std::string after = ReadWhole(OptionsPath(folder));
    if (before.starts_with(ByteOrderMark) != after.starts_with(ByteOrderMark)) return "byte order mark changed";
    if (Problem problem = CheckLineEnds(after)) return problem;
    if (Problem problem = CheckKeptLines(before, after, grid, blockType)) return problem;
    if (std::filesystem::status(OptionsPath(folder)).permissions() != KeptPermissions) return "permissions lost";
    if (!FuzzFolder::HoldsOnly("Options.ini")) return "a file was left beside Options.ini";
    GameState reread;
    ReadOptions(reread, folder);
    if (reread.ShowGrid != state.ShowGrid || reread.BlockStyle != state.BlockStyle) return "written values read back wrong";
    if (WriteOptions(state, folder) || ReadWhole(OptionsPath(folder)) != after) return "a second write changed the file";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckOptionsFile(Bytes file) {
    const std::filesystem::path& folder = FuzzFolder::With("Options.ini", file);
    const std::string_view before(reinterpret_cast<const char*>(file.data()), file.size());
    GameState state;
    ReadOptions(state, folder);
    if (Problem problem = CheckRead(state)) return problem;
    return CheckWrite(folder, before, state);
}
