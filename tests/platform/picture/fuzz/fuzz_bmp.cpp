// Feeds arbitrary bytes to the BMP decoders, as a file and as a bare DIB.
#include "platform/picture/bmp_decoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const ImageResult file = DecodeBmpFile(bytes);
    if (file.ok() && file.image.pixels.size() != static_cast<std::size_t>(file.image.width) *
                                                     static_cast<std::size_t>(file.image.height)) {
        __builtin_trap();
    }
    (void)DecodeDib(bytes);
    (void)DecodeIconDib(bytes);
    return 0;
}
