#include "platform/picture/picture_formats.h"

#include "platform/picture/gif_picture_decoder.h"

#include <cstring>

namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, const char* signature) {
    const std::size_t length = std::strlen(signature);
    return bytes.size() >= length && std::memcmp(bytes.data(), signature, length) == 0;
}

} // namespace

std::optional<PictureImage> DecodePicture(std::span<const std::uint8_t> bytes) {
    if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) {
        return DecodeGifPicture(bytes);
    }
    return std::nullopt;
}
