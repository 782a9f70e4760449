// Feeds arbitrary bytes to the icon and cursor decoder.
#include "platform/picture/ico_decoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const IconFileResult result = DecodeIconFile(std::span<const std::uint8_t>(data, size));
    for (const DecodedImage& image : result.images) {
        const std::size_t area =
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
        // Each pixel needs one colour and one mask entry, so a 16 x 16 image must carry 256 of
        // both; the trap turns a mismatch into a crash the fuzzer records.
        if (image.pixels.size() != area || image.mask.size() != area) {
            __builtin_trap();
        }
    }
    if (result.ok()) {
        (void)ChooseIconImage(result.images, 16, 16);
    }
    return 0;
}
