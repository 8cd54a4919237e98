/*
 * Converts names between the table's length-prefixed Windows-1252 slots and UTF-8 text, reading
 * and writing through the same rank lookup.
 */
#include "highscores/HighScoreNames.h"

#include <algorithm>
#include <cstddef>

#include "highscores/Windows1252.h"

namespace {

using NameSlot = std::array<std::uint8_t, NameSlotSize>;

// Rank 0 wraps to the largest size_t, so at() throws for it too.
NameSlot& SlotOf(HighScoreTable& table, int rank) {
    return table.Names.at(static_cast<std::size_t>(rank - 1));
}

const NameSlot& SlotOf(const HighScoreTable& table, int rank) {
    return table.Names.at(static_cast<std::size_t>(rank - 1));
}

}  // namespace

std::string HighScoreName(const HighScoreTable& table, int rank) {
    const NameSlot& slot = SlotOf(table, rank);
    const std::size_t length = std::min<std::size_t>(slot[0], MaxNameLength);
    return Windows1252ToUtf8({reinterpret_cast<const char*>(slot.data() + 1), length});
}

void SetHighScoreName(HighScoreTable& table, int rank, std::string_view name) {
    std::string bytes = Utf8ToWindows1252(name);
    // Cut after the conversion, when one byte is one character: ten "ä" are 20 bytes in UTF-8 but
    // 10 here, so all stay.
    bytes.resize(std::min<std::size_t>(bytes.size(), MaxNameLength));
    NameSlot& slot = SlotOf(table, rank);
    slot[0] = static_cast<std::uint8_t>(bytes.size());
    std::ranges::copy(bytes, slot.begin() + 1);
}
