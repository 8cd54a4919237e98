/*
 * Resolves the /proc/self/exe link; a failed read yields an empty path, not an exception.
 */
#include "files/ProgramFolder.h"

#include <system_error>

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : program.parent_path();
}
