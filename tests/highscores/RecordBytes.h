#pragma once
// The record of a table as the program writes it into highscores.dat, as the
// string of bytes the tests compare the file with.

#include <string>

#include "highscores/HighScoreFile.h"

inline std::string BytesOf(const HighScoreTable& table) {
    const HighScoreRecord record = EncodeRecord(table);
    return {reinterpret_cast<const char*>(record.data()), record.size()};
}
