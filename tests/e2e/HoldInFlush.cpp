// Preloaded into the game by two_copies.sh. The game flushes highscores.dat
// while it holds the file's lock to store a result; here that flush says so
// on standard error and then never returns, so the test can kill the game at
// a moment when it surely holds the lock. Every other flush is the system's.

#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <string>
#include <string_view>

extern "C" int fsync(int descriptor) {
    std::array<char, 4096> target{};
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size() - 1);
    if (length <= 0 || !std::string_view(target.data(), static_cast<std::size_t>(length)).ends_with("/highscores.dat"))
        return static_cast<int>(::syscall(SYS_fsync, descriptor));
    constexpr std::string_view said = "holding the lock in the flush of highscores.dat\n";
    if (::write(STDERR_FILENO, said.data(), said.size()) < 0) return -1;
    for (;;) ::pause();
}
