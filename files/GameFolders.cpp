#include "files/GameFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

constexpr const char* FolderName = "quaderkaskade";

std::filesystem::path AbsoluteOrEmpty(const char* value)
{
    if (value == nullptr) return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path{};
}

// $HOME, or where it is not usable, the home folder the system has on record.
std::filesystem::path HomeFolder(const EnvironmentLookup& environment)
{
    if (std::filesystem::path home = AbsoluteOrEmpty(environment("HOME")); !home.empty()) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr)
        if (std::filesystem::path home = AbsoluteOrEmpty(found->pw_dir); !home.empty()) return home;
    // No home at all: a folder that cannot be written, so that saving fails
    // with the game's usual message instead of writing somewhere else.
    return "/nonexistent";
}

std::filesystem::path XdgFolder(const EnvironmentLookup& environment, const char* variable,
                                const std::filesystem::path& belowHome)
{
    std::filesystem::path base = AbsoluteOrEmpty(environment(variable));
    if (base.empty()) base = HomeFolder(environment) / belowHome;
    return base / FolderName;
}

}  // namespace

GameFolders PlayerFolders(std::filesystem::path levels, const EnvironmentLookup& environment)
{
    return {std::move(levels), XdgFolder(environment, "XDG_DATA_HOME", ".local/share"),
            XdgFolder(environment, "XDG_CONFIG_HOME", ".config")};
}

void MakeFolder(const std::filesystem::path& folder)
{
    std::filesystem::path made;
    for (const std::filesystem::path& part : folder) {
        made /= part;
        // An existing folder gives EEXIST and stays as it is.
        ::mkdir(made.c_str(), S_IRWXU);
    }
}
