#pragma once
// Test support for the game's files: a fresh folder that plays the program's
// folder, whole-file bytes, the count of open descriptors, and running an
// operation without root's rights.

#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

// Removed with everything in it when the test ends, read-only parts included.
class ProgramFolder {
public:
    ProgramFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quaderkaskade-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
        }
        Folder = pattern;
        // Traversable by the ordinary user that the permission tests run as.
        std::filesystem::permissions(Folder, std::filesystem::perms(0755));
    }
    ~ProgramFolder() {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder, ignored)) {
            if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
                std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
            }
        }
        std::filesystem::permissions(Folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(Folder, ignored);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return Folder; }
    [[nodiscard]] std::filesystem::path operator/(std::string_view name) const { return Folder / name; }

private:
    std::filesystem::path Folder;
};

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline int OpenDescriptorCount() {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                          std::filesystem::directory_iterator()));
}

// Root may write into a read-only file or folder, so under root an operation
// that must meet a permission runs with the rights of the user "nobody",
// switched to and back through the effective ids. Returns false when neither
// is possible (root without the right to change its user); the test then skips.
template <class Operation>
[[nodiscard]] bool AsOrdinaryUser(Operation&& operation) {
    if (::geteuid() != 0) {
        operation();
        return true;
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr || ::setegid(nobody->pw_gid) != 0) return false;
    if (::seteuid(nobody->pw_uid) != 0) {
        if (::setegid(0) != 0) std::abort();
        return false;
    }
    struct BackToRoot {
        ~BackToRoot() {
            // A test process that cannot become root again must not go on.
            if (::seteuid(0) != 0 || ::setegid(0) != 0) std::abort();
        }
    } backToRoot;
    operation();
    return true;
}

constexpr const char* RootCannotSwitchUser =
    "runs as root and cannot switch to the user nobody, and root is not stopped by permissions";

// Lowers the limit of open files to the descriptors open now, so the next
// open fails with "too many open files"; the old limit comes back afterwards.
// A fresh program folder for each test, and the check that the test left no
// file open: every file operation must close what it opened, on every path.
class ProgramFolderTest : public testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(OpenDescriptorCount(), DescriptorsBefore) << "a file was left open"; }

    ProgramFolder Folder;
    int DescriptorsBefore = OpenDescriptorCount();
};

class NoMoreDescriptors {
public:
    NoMoreDescriptors() {
        ::getrlimit(RLIMIT_NOFILE, &Saved);
        const int lowestFree = ::open("/dev/null", O_RDONLY);
        ::close(lowestFree);
        rlimit lowered = Saved;
        lowered.rlim_cur = static_cast<rlim_t>(lowestFree);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~NoMoreDescriptors() { ::setrlimit(RLIMIT_NOFILE, &Saved); }
    NoMoreDescriptors(const NoMoreDescriptors&) = delete;
    NoMoreDescriptors& operator=(const NoMoreDescriptors&) = delete;

private:
    rlimit Saved{};
};

// Caps the size of files this process writes, so that a write beyond the cap
// fails (EFBIG) instead of the signal that would end the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : SavedSignal(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &Saved);
        rlimit lowered = Saved;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &Saved);
        std::signal(SIGXFSZ, SavedSignal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit Saved{};
    void (*SavedSignal)(int);
};
