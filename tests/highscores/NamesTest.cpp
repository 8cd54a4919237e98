// Names: Windows-1252 bytes in the table, UTF-8 text in the program.

#include <algorithm>
#include <array>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "highscores/HighScoreNames.h"
#include "highscores/Windows1252.h"

namespace {

using namespace std::string_literals;

// Checks the two conversions between Windows-1252 and UTF-8 on their own, then the name functions
// that use a table's slots. Characters that exist in the code page must survive both directions,
// while undefined bytes and unstorable text are replaced and do not come back. The slot tests read
// the raw bytes as well as the returned name, so a write outside the name's own bytes is noticed.
constexpr std::array<unsigned char, 5> UndefinedBytes{0x81, 0x8D, 0x8F, 0x90, 0x9D};

bool IsUndefined(unsigned char byte) {
    return std::ranges::find(UndefinedBytes, byte) != UndefinedBytes.end();
}

TEST(Windows1252Test, AllDefinedCharactersGoBothWaysAndAreDistinct) {
    std::set<std::string> texts;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        if (IsUndefined(byte)) continue;
        SCOPED_TRACE(value);
        // Built with a count, so that byte 0 gives a string of one character and not an empty one.
        const std::string text = Windows1252ToUtf8(std::string(1, static_cast<char>(byte)));
        EXPECT_NE(text, "\uFFFD");
        EXPECT_EQ(Utf8ToWindows1252(text), std::string(1, static_cast<char>(byte)));
        texts.insert(text);
    }
    // 256 values less the five undefined ones; two bytes with the same text would make the set
    // smaller.
    EXPECT_EQ(texts.size(), 251U);
}

TEST(Windows1252Test, TheRangeThatIsNotLatin1) {
    struct Case {
        char Byte;
        const char* Text;
    };
    // From 0xA0 up a byte equals its code point, as 0xE4 is U+00E4; below that it does not, as
    // 0x80 is U+20AC.
    constexpr std::array cases{Case{'\x80', "€"}, Case{'\x8A', "Š"}, Case{'\x8C', "Œ"}, Case{'\x96', "–"},
                               Case{'\x99', "™"}, Case{'\x9C', "œ"}, Case{'\x9F', "Ÿ"}, Case{'\xA0', "\u00A0"},
                               Case{'\xDF', "ß"}, Case{'\xE4', "ä"}, Case{'\xFF', "ÿ"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(Windows1252ToUtf8(std::string(1, c.Byte)), c.Text);
        EXPECT_EQ(Utf8ToWindows1252(c.Text), std::string(1, c.Byte));
    }
}

TEST(Windows1252Test, UndefinedBytesReadAsTheReplacementCharacter) {
    for (const unsigned char byte : UndefinedBytes) {
        EXPECT_EQ(Windows1252ToUtf8(std::string(1, static_cast<char>(byte))), "\uFFFD");
    }
    // The way back is not symmetric: a name with an undefined byte changes if it is read and
    // stored again.
    EXPECT_EQ(Utf8ToWindows1252("\uFFFD"), "?");
}

TEST(Windows1252Test, WhatCannotBeStoredBecomesOneQuestionMarkPerCharacterOrBadByte) {
    struct Case {
        std::string_view Utf8;
        std::string_view Bytes;
    };
    // A malformed sequence gives a mark for each bad byte, and reading resumes at the next one, so
    // the bracket after a lone 0xC3 is kept.
    const std::array cases{
        Case{"中文", "??"},                      // not in the code page
        Case{"a\U0001F600b", "a?b"},             // four bytes, one character
        Case{"\xC2\x81", "?"},                   // the C1 control U+0081, not byte 0x81
        Case{"\xC3", "?"},                       // cut short
        Case{"\xC3(", "?("},                     // continuation missing
        Case{"\xC0\xAF", "??"},                  // overlong '/'
        Case{"\xED\xA0\x80", "???"},             // a surrogate
        Case{"\xF4\x90\x80\x80", "????"},        // above U+10FFFF
        Case{"\x80z", "?z"},                     // a stray continuation byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToWindows1252(c.Utf8), c.Bytes) << c.Utf8;
    }
}

TEST(HighScoreNamesTest, SetWritesLengthAndCharactersAndKeepsTheRestOfTheSlot) {
    HighScoreTable table;
    // The filler makes untouched bytes visible, in this slot and in its neighbours.
    for (auto& slot : table.Names) slot.fill('x');
    SetHighScoreName(table, 2, "Bö");

    // Length 2, two characters and eight fillers make the 11 bytes. The literal is split after
    // \x02 because the B would otherwise be read as another hex digit.
    EXPECT_EQ(std::string(table.Names[1].begin(), table.Names[1].end()), "\x02" "B\xF6xxxxxxxx"s);
    EXPECT_EQ(std::string(table.Names[0].begin(), table.Names[0].end()), std::string(11, 'x'));
    EXPECT_EQ(std::string(table.Names[2].begin(), table.Names[2].end()), std::string(11, 'x'));
    EXPECT_EQ(HighScoreName(table, 2), "Bö");
}

TEST(HighScoreNamesTest, NamesAreCutToTenCharactersNotBytes) {
    struct Case {
        std::string_view Given;
        std::string_view Stored;
    };
    // Eleven euro signs take 33 bytes in UTF-8, yet ten are kept whole. The eleven Japanese
    // characters become question marks and are cut to ten as well.
    constexpr std::array cases{
        Case{"Maximilianus", "Maximilian"},
        Case{"ÄÖÜäöüßÄÖÜäöü", "ÄÖÜäöüßÄÖÜ"},
        Case{"€€€€€€€€€€€", "€€€€€€€€€€"},
        Case{"", ""},
        Case{"日本語のなまえです長い", "??????????"},
    };
    for (const Case& c : cases) {
        HighScoreTable table;
        // Rank 10 is the last slot, the upper end of the valid range.
        SetHighScoreName(table, 10, c.Given);
        EXPECT_EQ(HighScoreName(table, 10), c.Stored) << c.Given;
    }
}

TEST(HighScoreNamesTest, RanksOutsideOneToTenAreRefused) {
    HighScoreTable table;
    // 0 and 11 are the nearest values outside the range; the setter is tried at the lower end, the
    // getter at the upper.
    EXPECT_THROW(SetHighScoreName(table, 0, "x"), std::out_of_range);
    EXPECT_THROW(static_cast<void>(HighScoreName(table, 11)), std::out_of_range);
}

}  // namespace
