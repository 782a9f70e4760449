#pragma once

#include "platform/picture/decoded_image.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Icon (.ico) and cursor (.cur) files: a directory of images, each a DIB with its AND mask
// (DecodeIconDib). A cursor's directory entry carries the image's hot spot where an icon's
// carries planes and bits per pixel.
struct IconDirectoryEntry {
    int width = 0; // from the entry; 0 in the file means 256
    int height = 0;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    int hotSpotX = 0; // cursors only
    int hotSpotY = 0;
};

struct IconDirectory {
    ImageError error = ImageError::None;
    bool isCursor = false;
    std::vector<IconDirectoryEntry> entries;
};

// Reads the directory and checks that every entry's bytes lie inside the file.
IconDirectory ParseIconDirectory(std::span<const std::uint8_t> file);

struct IconFileResult {
    ImageError error = ImageError::None;
    bool isCursor = false;
    std::vector<DecodedImage> images; // in directory order
    bool ok() const { return error == ImageError::None; }
};

// Decodes every image of an icon or cursor file; any bad image refuses the whole file, since
// a file the programs ship is either right or broken.
IconFileResult DecodeIconFile(std::span<const std::uint8_t> file);

// The image to show at the given size: the one of exactly that size with the most bits per
// pixel, else the smallest larger one, else the largest. Returns images.size() when empty.
std::size_t ChooseIconImage(const std::vector<DecodedImage>& images, int width, int height);
