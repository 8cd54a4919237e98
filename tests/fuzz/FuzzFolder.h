#pragma once
// One program folder for all inputs of a run, made on first use and emptied
// before each input, so that every input finds only the file it brings.

#include <filesystem>
#include <string_view>

#include "tests/fuzz/FuzzChecks.h"

class FuzzFolder {
public:
    // The folder holding nothing but name with the given bytes.
    static const std::filesystem::path& With(std::string_view name, Bytes content);

    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

private:
    FuzzFolder();
    ~FuzzFolder();
    std::filesystem::path Path;
};
