#pragma once
// Names are stored in highscores.dat as Windows-1252 bytes, one byte per
// character, and handled as UTF-8 text everywhere else in the program.

#include <string>
#include <string_view>

// Every byte becomes its character; the five bytes that Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+FFFD, the replacement
// character, since only a damaged file can hold them.
[[nodiscard]] std::string Windows1252ToUtf8(std::string_view bytes);

// Whether the character has a byte of its own in Windows-1252.
[[nodiscard]] bool InWindows1252(char32_t character);

// Every character becomes one byte; a character that Windows-1252 lacks, and
// every byte of malformed UTF-8, becomes '?'. So the result has exactly one
// byte per character of the text.
[[nodiscard]] std::string Utf8ToWindows1252(std::string_view utf8);
