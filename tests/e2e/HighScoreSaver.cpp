// Saves two different tables into highscores.dat of the folder given, one
// after the other, the way the game stores a result (UpdateHighScores: lock,
// read again, write, unlock), until it is killed or a save fails. With "create" after the folder it makes the file anew
// instead, again and again, holding table A, as the game does at its first
// start.
// kill_while_saving.sh kills it at random moments and reads what is left.
// Table A has 1111 points at rank 1, table B 2222; both are printed at start
// as the bytes of record 1 in hexadecimal, A first, one line each.

#include <cstdio>
#include <filesystem>
#include <string_view>

#include "highscores/HighScoreFile.h"
#include "highscores/HighScoreNames.h"

namespace {

HighScoreTable Table(const char* name, std::int32_t points) {
    HighScoreTable table{};
    for (int rank = 1; rank <= HighScoreRanks; ++rank) {
        SetHighScoreName(table, rank, name);
        const auto index = static_cast<std::size_t>(rank - 1);
        table.Scores[index] = points - rank;
        table.Levels[index] = rank;
        table.LineCounts[index] = points / 10 + rank;
        table.TickCounts[index] = points * 3 + rank;
    }
    return table;
}

void PrintHex(const HighScoreTable& table) {
    for (const std::byte byte : EncodeRecord(table)) std::printf("%02x", std::to_integer<unsigned>(byte));
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    const bool create = argc == 3 && std::string_view(argv[2]) == "create";
    if (argc != 2 && !create) {
        std::fprintf(stderr, "usage: %s FOLDER [create]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const HighScoreTable a = Table("Anna", 1111);
    const HighScoreTable b = Table("Bernd Ölz", 2222);
    PrintHex(a);
    PrintHex(b);
    std::fflush(stdout);
    try {
        for (;;) {
            if (create) {
                std::filesystem::remove(HighScoresPath(folder));
                EnsureHighScoreFile(folder, a);
            } else {
                for (const HighScoreTable* next : {&a, &b}) {
                    UpdateHighScores(
                        folder,
                        [next](HighScoreTable& table) {
                            table = *next;
                            return true;
                        },
                        [](int) {});
                }
            }
        }
    } catch (const HighScoreIoError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
