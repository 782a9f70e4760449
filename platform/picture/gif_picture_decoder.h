#pragma once

#include "platform/picture/picture_image.h"

#include <cstdint>
#include <optional>
#include <span>

// The first image of a GIF (87a or 89a), decoded through giflib: an image of the image
// descriptor's own width and height, not of the logical screen, so that a frame cut out of an
// animation decodes to just the frame. Pixels whose index is the transparent one of the last
// graphic control extension before the image are transparent; indices beyond the colour
// table (the local one, else the global one) are black. Interlaced rows are put in order.
//
// Nothing for input that is not a GIF, has no image or no colour table, is larger than
// kMaxPicturePixels, or ends before the image's last row.
std::optional<PictureImage> DecodeGifPicture(std::span<const std::uint8_t> bytes);
