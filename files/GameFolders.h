#pragma once
// Where the game keeps its files. The portable game keeps them all in the
// folder of the program file. The game installed for the whole system reads
// its levels from the system's data folder and keeps each player's results
// and options in that player's own folders, which are made when first needed.

#include <filesystem>
#include <functional>

struct GameFolders {
    std::filesystem::path Levels;   // level.dat
    std::filesystem::path Results;  // highscores.dat
    std::filesystem::path Options;  // Options.ini
    // Whether the folders of results and options may be missing and are
    // made before a file is written there.
    bool MadeWhenNeeded = false;

    // Every file in the one folder, which is there: the portable game.
    GameFolders(std::filesystem::path folder)  // NOLINT(google-explicit-constructor): one folder is the usual case
        : Levels(folder), Results(folder), Options(std::move(folder))
    {
    }
    GameFolders(std::filesystem::path levels, std::filesystem::path results, std::filesystem::path options)
        : Levels(std::move(levels)), Results(std::move(results)), Options(std::move(options)), MadeWhenNeeded(true)
    {
    }
};

// An environment variable's value, or nullptr where it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The system's layout: the levels from `levels`, the results in
// $XDG_DATA_HOME/quaderkaskade and the options in
// $XDG_CONFIG_HOME/quaderkaskade. A variable that is unset, empty or not an
// absolute path counts as unset: then ~/.local/share and ~/.config.
[[nodiscard]] GameFolders PlayerFolders(std::filesystem::path levels, const EnvironmentLookup& environment);

// Makes the folder and those above it that are missing, each readable by the
// player alone. A folder that cannot be made is left to the opening of the
// file inside it, which fails and is reported as it always is.
void MakeFolder(const std::filesystem::path& folder);
