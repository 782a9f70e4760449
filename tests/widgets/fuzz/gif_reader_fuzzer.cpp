// libFuzzer entry: any failed check is a finding, reported and stopped at once so that the
// input is kept as a crash artifact.

#include "tests/widgets/fuzz/gif_reader_check.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string broken = CheckGifReader(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "gif reader check failed: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
