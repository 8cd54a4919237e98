#pragma once
// One program folder for all inputs of a run, made on first use and emptied
// before each input, so that every input finds only the file it brings.

#include <dirent.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/FuzzChecks.h"

class FuzzFolder {
public:
    // The folder holding nothing but name with the given bytes.
    static const std::filesystem::path& With(std::string_view name, Bytes content);
    // Whether the folder holds nothing but an entry of that name.
    [[nodiscard]] static bool HoldsOnly(std::string_view name);

    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

private:
    struct Entry {
        std::string Name;
        bool IsFile = false;
    };

    FuzzFolder();
    ~FuzzFolder();
    static const FuzzFolder& Instance();
    [[nodiscard]] std::vector<Entry> Entries() const;
    // Removes all but a regular file of that name; whether there is one.
    [[nodiscard]] bool EmptyBut(std::string_view name) const;
    void Put(std::string_view name, Bytes content) const;

    std::filesystem::path Path;
    // Open for the whole run: a rewind lists the folder anew, without an open
    // and a close of it for every input.
    DIR* Listing = nullptr;
};

// The bytes a file holds now.
[[nodiscard]] std::string ReadWhole(const std::filesystem::path& path);
