// libFuzzer entry: any failed check is a finding, reported and stopped at once so that the
// input is kept as a crash artifact.

#include "tests/platform/picture/loader_fuzz/picture_loader_check.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string broken = CheckPictureLoader(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "picture loader check failed: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
