// The entry point of one fuzz target; QK_FUZZ_CHECK names its check.

#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (const std::optional<std::string> problem = QK_FUZZ_CHECK({data, size})) {
        std::fprintf(stderr, "broken rule: %s\n", problem->c_str());
        std::abort();
    }
    return 0;
}
