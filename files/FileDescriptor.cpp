/*
 * Opens files and moves bytes at explicit offsets, so the transfers neither use nor move the
 * descriptor's file position. Close() and the destructor share one field, in which -1 means
 * nothing is left to close. Both transfers loop over partial results and repeat a call that a
 * signal interrupted.
 */
#include "files/FileDescriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

// Descriptor is declared before OpenError, so open has run when errno is read.
FileDescriptor::FileDescriptor(const std::filesystem::path& path, int flags, mode_t mode)
    : Descriptor(::open(path.c_str(), flags | O_CLOEXEC, mode)), OpenError(Descriptor < 0 ? errno : 0) {}

FileDescriptor::~FileDescriptor() {
    if (IsOpen()) ::close(Descriptor);
}

int FileDescriptor::Close() noexcept {
    // The field becomes -1 before the call, so the destructor cannot close the number again.
    const int result = ::close(std::exchange(Descriptor, -1));
    // Linux releases the descriptor even when close is interrupted; retrying
    // could close a descriptor that another open has been given meanwhile.
    return result == 0 || errno == EINTR ? 0 : errno;
}

std::ptrdiff_t ReadAt(const FileDescriptor& file, std::span<std::byte> buffer, off_t offset) {
    std::size_t done = 0;
    while (done < buffer.size()) {
        // If 100 of 272 bytes arrive, the next pass asks for 172 at offset + 100.
        const ssize_t got = ::pread(file.Get(), buffer.data() + done, buffer.size() - done,
                                    offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -errno;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::ptrdiff_t>(done);
}

int WriteAllAt(const FileDescriptor& file, std::span<const std::byte> data, off_t offset) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t put = ::pwrite(file.Get(), data.data() + done, data.size() - done,
                                     offset + static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) return errno;
        if (put == 0) return ENOSPC;
        done += static_cast<std::size_t>(put);
    }
    return 0;
}
