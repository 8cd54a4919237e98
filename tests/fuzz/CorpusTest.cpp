// Every file kept in the fuzz corpus folders runs through its fuzz target's
// check in every test run: the hand-made seeds, named for the case each one
// shows, the inputs that a long fuzz run found and a merge kept for the
// coverage they add (named by their hash), and each input that ever broke a
// rule.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/fuzz/FuzzChecks.h"

namespace {

struct Target {
    const char* Folder;
    std::optional<std::string> (*Check)(Bytes);
};

void PrintTo(const Target& target, std::ostream* out) {
    *out << target.Folder;
}

class Corpus : public testing::TestWithParam<Target> {};

TEST_P(Corpus, EveryKeptInputKeepsTheRules) {
    const std::filesystem::path folder = std::filesystem::path(QK_FUZZ_CORPUS) / GetParam().Folder;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(GetParam().Check(bytes), std::nullopt) << entry.path().filename();
        ++files;
    }
    EXPECT_GT(files, 0) << "no corpus in " << folder;
}

INSTANTIATE_TEST_SUITE_P(Targets, Corpus,
                         testing::Values(Target{"level_file", CheckLevelFile}, Target{"options_file", CheckOptionsFile},
                                         Target{"high_score_file", CheckHighScoreFile},
                                         Target{"high_score_list", CheckHighScoreList},
                                         Target{"high_score_store", CheckHighScoreStore}),
                         [](const auto& info) { return std::string(info.param.Folder); });

}  // namespace
