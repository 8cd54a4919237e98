#pragma once
// The folder of the running program's file, where the portable game keeps
// all its files.

#include <filesystem>

// Taken from the system's link to the executable as raw bytes, so that a
// folder name in any encoding works, including one that is not valid UTF-8.
// Empty when the system cannot tell; the files are then looked for in the
// current folder.
[[nodiscard]] std::filesystem::path ExecutableFolder();
