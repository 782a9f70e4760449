#pragma once

#include "platform/picture/picture_image.h"

#include <cstdint>
#include <optional>
#include <span>

// Decodes a picture (GIF, or a BMP file) in whichever format its first bytes announce; nothing for
// bytes in no format the loader knows or that their decoder refuses.
std::optional<PictureImage> DecodePicture(std::span<const std::uint8_t> bytes);
