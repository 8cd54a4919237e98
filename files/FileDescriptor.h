#pragma once
// An open file of the system, closed on every path out of the code that
// opened it, and the two transfers the game's files need.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <span>
#include <utility>

class FileDescriptor {
public:
    // Opens path with the flags of open(2); when that fails the descriptor is
    // not open and Error() tells why.
    FileDescriptor(const std::filesystem::path& path, int flags, mode_t mode = 0666);
    FileDescriptor(FileDescriptor&& other) noexcept
        : Descriptor(std::exchange(other.Descriptor, -1)), OpenError(other.OpenError) {}
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    // Closes without looking at the result: this path only runs when an error
    // is already being reported, or after Close().
    ~FileDescriptor();

    [[nodiscard]] bool IsOpen() const noexcept { return Descriptor >= 0; }
    [[nodiscard]] int Error() const noexcept { return OpenError; }
    [[nodiscard]] int Get() const noexcept { return Descriptor; }

    // Closes and returns 0 or the system error. A full disk or a lost network
    // file may show only here, so every successful transfer ends with this.
    [[nodiscard]] int Close() noexcept;

private:
    int Descriptor = -1;
    int OpenError = 0;
};

// Reads up to buffer.size() bytes at offset, stopping early only at the end of
// the file. Returns the number of bytes read, or minus the system error.
[[nodiscard]] std::ptrdiff_t ReadAt(const FileDescriptor& file, std::span<std::byte> buffer, off_t offset);

// Writes all bytes at offset. Returns 0 or the system error; a write that
// makes no progress counts as a full disk.
[[nodiscard]] int WriteAllAt(const FileDescriptor& file, std::span<const std::byte> data, off_t offset);
