/*
 * Keeps one temporary folder in a function-local static, refilled by each call, removed at normal
 * exit but left behind by an abort.
 */
#include "tests/fuzz/FuzzFolder.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

FuzzFolder::FuzzFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quaderkaskade-fuzz-XXXXXX").string();
    // Replaces the six X's in place, so pattern holds the real name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::filesystem::filesystem_error("mkdtemp", std::error_code(errno, std::generic_category()));
    }
    Path = pattern;
}

FuzzFolder::~FuzzFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
}

const std::filesystem::path& FuzzFolder::With(std::string_view name, Bytes content) {
    static const FuzzFolder folder;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path)) {
        std::filesystem::remove_all(entry.path());
    }
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the caller opens the file.
    std::ofstream(folder.Path / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    return folder.Path;
}
