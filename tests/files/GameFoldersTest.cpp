// Where an installed game keeps each player's files, from the environment.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "files/GameFolders.h"

namespace {

struct FoldersCase {
    const char* Name;
    std::map<std::string, std::string> Environment;
    const char* Results;
    const char* Options;
};

class PlayerFoldersTest : public testing::TestWithParam<FoldersCase> {};

TEST_P(PlayerFoldersTest, FollowTheXdgVariablesAndFallBackBelowHome)
{
    const FoldersCase& c = GetParam();
    const GameFolders folders = PlayerFolders("/usr/share/games/quaderkaskade", [&](const char* name) {
        const auto found = c.Environment.find(name);
        return found == c.Environment.end() ? nullptr : found->second.c_str();
    });
    EXPECT_EQ(folders.Levels, "/usr/share/games/quaderkaskade");
    EXPECT_EQ(folders.Results, c.Results);
    EXPECT_EQ(folders.Options, c.Options);
    EXPECT_TRUE(folders.MadeWhenNeeded);
}

INSTANTIATE_TEST_SUITE_P(
    Environments, PlayerFoldersTest,
    testing::Values(
        FoldersCase{"HomeOnly", {{"HOME", "/home/anna"}},
                    "/home/anna/.local/share/quaderkaskade", "/home/anna/.config/quaderkaskade"},
        FoldersCase{"BothSet",
                    {{"HOME", "/home/anna"}, {"XDG_DATA_HOME", "/data"}, {"XDG_CONFIG_HOME", "/conf/"}},
                    "/data/quaderkaskade", "/conf/quaderkaskade"},
        // Relative and empty values are not folders the player chose.
        FoldersCase{"RelativeOrEmptyIgnored",
                    {{"HOME", "/home/anna"}, {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", ""}},
                    "/home/anna/.local/share/quaderkaskade", "/home/anna/.config/quaderkaskade"}),
    [](const testing::TestParamInfo<FoldersCase>& info) { return std::string(info.param.Name); });

// Some launchers and service managers start programs without HOME, or with
// one that is no folder: the player's home is then the one the system's user
// database has for the player, so the results are still kept.
TEST(PlayerFoldersWithoutHomeTest, TakeTheHomeTheSystemHasOnRecord)
{
    const passwd* player = getpwuid(getuid());
    ASSERT_NE(player, nullptr);
    const std::filesystem::path home = player->pw_dir;
    for (const std::map<std::string, std::string>& environment :
         {std::map<std::string, std::string>{}, {{"HOME", ""}}, {{"HOME", "anna"}}}) {
        const GameFolders folders = PlayerFolders("/usr/share/games/quaderkaskade", [&](const char* name) {
            const auto found = environment.find(name);
            return found == environment.end() ? nullptr : found->second.c_str();
        });
        const std::string given = environment.empty() ? "unset" : environment.begin()->second;
        EXPECT_EQ(folders.Results, home / ".local/share/quaderkaskade") << "HOME " << given;
        EXPECT_EQ(folders.Options, home / ".config/quaderkaskade") << "HOME " << given;
    }
}

}  // namespace
