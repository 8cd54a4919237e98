#pragma once
// The names of a HighScoreTable as UTF-8 text. A slot holds a length byte and
// up to ten Windows-1252 characters; the bytes behind the name carry no
// meaning and are kept as they are.

#include <string>
#include <string_view>

#include "engine/HighScoreTable.h"

// The name at rank (1 to 10). A length byte above 10 can only come from a
// damaged file; it reads as 10, so a name never reaches into the next slot.
[[nodiscard]] std::string HighScoreName(const HighScoreTable& table, int rank);

// Stores name at rank (1 to 10), cut to its first ten characters; characters
// that Windows-1252 lacks are stored as '?'. Writes the length byte and the
// characters and leaves the rest of the slot as it was.
void SetHighScoreName(HighScoreTable& table, int rank, std::string_view name);
