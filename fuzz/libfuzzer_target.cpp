// One libFuzzer target per input kind; SLIME_FUZZ_KIND names it at build time.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_targets.h"

#ifndef SLIME_FUZZ_KIND
#error "SLIME_FUZZ_KIND must name the input kind"
#endif

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSetUp(SLIME_FUZZ_RESOURCES);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzOneInput(SLIME_FUZZ_KIND, std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
