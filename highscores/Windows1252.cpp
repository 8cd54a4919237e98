#include "highscores/Windows1252.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr char32_t Undefined = 0xFFFD;
constexpr char Unmappable = '?';

// The characters of bytes 0x80 to 0x9F; all other bytes are the Unicode
// character of the same number.
constexpr std::array<char32_t, 32> HighControlRange{
    0x20AC, Undefined, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030,    0x0160, 0x2039, 0x0152, Undefined, 0x017D, Undefined,  // 88-8F
    Undefined, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122,    0x0161, 0x203A, 0x0153, Undefined, 0x017E, 0x0178,  // 98-9F
};

char32_t CharacterOf(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? HighControlRange[byte - 0x80] : byte;
}

char ByteOf(char32_t character) {
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return static_cast<char>(character);
    const auto* found = std::ranges::find(HighControlRange, character);
    if (character == Undefined || found == HighControlRange.end()) return Unmappable;
    return static_cast<char>(0x80 + (found - HighControlRange.begin()));
}

void AppendUtf8(std::string& text, char32_t c) {
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (c < 0x80) {
        text += byte(c);
    } else if (c < 0x800) {
        text += byte(0xC0 | (c >> 6));
        text += byte(0x80 | (c & 0x3F));
    } else {
        // Windows-1252 holds nothing beyond the Basic Multilingual Plane.
        text += byte(0xE0 | (c >> 12));
        text += byte(0x80 | ((c >> 6) & 0x3F));
        text += byte(0x80 | (c & 0x3F));
    }
}

struct Decoded {
    char32_t Character;
    std::size_t Length;
};

// The lead byte of a sequence of two, three or four bytes: its fixed bits,
// and the smallest character that needs that many bytes.
struct LeadByte {
    unsigned char Mask;
    unsigned char Pattern;
    std::size_t Length;
    char32_t Smallest;
};
constexpr std::array<LeadByte, 3> LeadBytes{{
    {0xE0, 0xC0, 2, 0x80},
    {0xF0, 0xE0, 3, 0x800},
    {0xF8, 0xF0, 4, 0x10000},
}};

// The character at the start of text, if it is well-formed UTF-8: no overlong
// form, no surrogate, nothing above U+10FFFF.
std::optional<Decoded> DecodeUtf8(std::string_view text) {
    const auto first = static_cast<unsigned char>(text.front());
    if (first < 0x80) return Decoded{first, 1};

    const auto* lead =
        std::ranges::find_if(LeadBytes, [first](const LeadByte& l) { return (first & l.Mask) == l.Pattern; });
    if (lead == LeadBytes.end() || text.size() < lead->Length) return std::nullopt;
    char32_t character = first & static_cast<unsigned char>(~lead->Mask);
    for (std::size_t i = 1; i < lead->Length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        character = (character << 6) | (next & 0x3F);
    }
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    if (character < lead->Smallest || surrogate || character > 0x10FFFF) return std::nullopt;
    return Decoded{character, lead->Length};
}

}  // namespace

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) AppendUtf8(text, CharacterOf(static_cast<unsigned char>(byte)));
    return text;
}

bool InWindows1252(char32_t character) {
    return character == Unmappable || ByteOf(character) != Unmappable;
}

std::string Utf8ToWindows1252(std::string_view utf8) {
    std::string bytes;
    while (!utf8.empty()) {
        const std::optional<Decoded> decoded = DecodeUtf8(utf8);
        bytes += decoded ? ByteOf(decoded->Character) : Unmappable;
        utf8.remove_prefix(decoded ? decoded->Length : 1);
    }
    return bytes;
}
