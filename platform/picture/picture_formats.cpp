/*
 * Picks a decoder by the signature at the start of the data and returns the pixels in the one form
 * that pictures are built from.
 */
#include "platform/picture/picture_formats.h"

#include "platform/picture/bmp_decoder.h"
#include "platform/picture/gif_picture_decoder.h"

#include <cstring>

namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, const char* signature) {
    const std::size_t length = std::strlen(signature);
    // The length is tested first, so data shorter than the signature is not read past its end.
    return bytes.size() >= length && std::memcmp(bytes.data(), signature, length) == 0;
}

// Bitmap files are drawn opaque, whatever their alpha bytes hold.
std::optional<PictureImage> DecodeBmpPicture(std::span<const std::uint8_t> bytes) {
    const ImageResult result = DecodeBmpFile(bytes);
    if (!result.ok()) {
        return std::nullopt;
    }
    PictureImage image;
    image.width = result.image.width;
    image.height = result.image.height;
    image.colours.reserve(result.image.pixels.size());
    for (std::uint32_t pixel : result.image.pixels) {
        // Clears the alpha byte: 0x80FF0000 becomes 0x00FF0000. The transparency flags stay empty,
        // so every pixel is drawn.
        image.colours.push_back(pixel & 0x00FFFFFFu);
    }
    return image;
}

} // namespace

std::optional<PictureImage> DecodePicture(std::span<const std::uint8_t> bytes) {
    if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) {
        return DecodeGifPicture(bytes);
    }
    if (StartsWith(bytes, "BM")) {
        return DecodeBmpPicture(bytes);
    }
    return std::nullopt;
}
