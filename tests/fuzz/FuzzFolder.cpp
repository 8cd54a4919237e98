#include "tests/fuzz/FuzzFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "files/FileDescriptor.h"

// The folder and its file are handled with the system's calls alone: the
// streams and the directory iterators of the standard library took several
// times the calls for the same work, a noticeable share of every input's time
// next to the few calls of the readers under test.

namespace {

[[noreturn]] void Fail(const char* what, int error = errno) {
    throw std::filesystem::filesystem_error(what, std::error_code(error, std::generic_category()));
}

FileDescriptor Opened(const std::filesystem::path& path, int flags) {
    FileDescriptor file(path, flags);
    if (!file.IsOpen()) Fail("open", file.Error());
    return file;
}

}  // namespace

FuzzFolder::FuzzFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quaderkaskade-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp");
    Path = pattern;
    Listing = ::opendir(Path.c_str());
    if (Listing == nullptr) Fail("opendir");
}

FuzzFolder::~FuzzFolder() {
    ::closedir(Listing);
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
}

const FuzzFolder& FuzzFolder::Instance() {
    static const FuzzFolder folder;
    return folder;
}

std::vector<FuzzFolder::Entry> FuzzFolder::Entries() const {
    std::vector<Entry> entries;
    ::rewinddir(Listing);
    errno = 0;
    while (const dirent* entry = ::readdir(Listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") entries.push_back({std::string(name), entry->d_type == DT_REG});
    }
    if (errno != 0) Fail("readdir");
    return entries;
}

// What the last input left is nearly always its own file alone, of the name
// the next input is put under: that file is kept to be overwritten, which
// costs less than to unlink it and make a new one. Whatever else is there
// goes, a folder with all it holds.
bool FuzzFolder::EmptyBut(std::string_view name) const {
    bool kept = false;
    for (const Entry& entry : Entries()) {
        if (entry.Name == name && entry.IsFile) {
            kept = true;
        } else if (::unlinkat(::dirfd(Listing), entry.Name.c_str(), 0) != 0) {
            std::filesystem::remove_all(Path / entry.Name);
        }
    }
    return kept;
}

void FuzzFolder::Put(std::string_view name, Bytes content) const {
    const int replace = EmptyBut(name) ? O_TRUNC : O_CREAT | O_EXCL;
    const FileDescriptor file = Opened(Path / name, O_WRONLY | O_NOFOLLOW | O_CLOEXEC | replace);
    if (const int error = WriteAllAt(file, std::as_bytes(content), 0)) Fail("write", error);
}

const std::filesystem::path& FuzzFolder::With(std::string_view name, Bytes content) {
    const FuzzFolder& folder = Instance();
    folder.Put(name, content);
    return folder.Path;
}

bool FuzzFolder::HoldsOnly(std::string_view name) {
    const std::vector<Entry> entries = Instance().Entries();
    return entries.size() == 1 && entries.front().Name == name;
}

std::string ReadWhole(const std::filesystem::path& path) {
    const FileDescriptor file = Opened(path, O_RDONLY | O_CLOEXEC);
    std::string bytes;
    std::array<std::byte, 16 * 1024> chunk;  // filled by each read before use
    for (;;) {
        const std::ptrdiff_t got = ReadAt(file, chunk, static_cast<off_t>(bytes.size()));
        if (got < 0) Fail("read", static_cast<int>(-got));
        if (got == 0) return bytes;
        bytes.append(reinterpret_cast<const char*>(chunk.data()), static_cast<std::size_t>(got));
    }
}
