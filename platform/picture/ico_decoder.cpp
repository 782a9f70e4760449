/*
 * Reads icon and cursor files in two steps and picks an image for a wanted size.
 * ParseIconDirectory checks the header and the byte range of each entry, and DecodeIconFile relies
 * on those checks when it cuts out an entry's bytes for DecodeIconDib. A failure at either step
 * leaves an error and no entries or images. ChooseIconImage works separately, on images already
 * decoded.
 */
#include "platform/picture/ico_decoder.h"

#include "platform/picture/bmp_decoder.h"
#include "platform/picture/byte_reader.h"

#include <cstdlib>
#include <tuple>

IconDirectory ParseIconDirectory(std::span<const std::uint8_t> file) {
    const ByteReader in(file);
    IconDirectory directory;
    if (!in.Has(0, 6)) {
        directory.error = ImageError::Truncated;
        return directory;
    }
    // The six bytes were checked above, so these optionals hold values; the reads in the loop rely
    // on the check of the whole table in the same way.
    const std::uint16_t type = *in.U16(2), count = *in.U16(4);
    if (*in.U16(0) != 0 || (type != 1 && type != 2)) {
        directory.error = ImageError::BadSignature;
        return directory;
    }
    directory.isCursor = type == 2;
    if (count == 0) {
        directory.error = ImageError::BadDirectory;
        return directory;
    }
    if (!in.Has(6, std::size_t{count} * 16)) {
        directory.error = ImageError::Truncated;
        return directory;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + i * 16;
        IconDirectoryEntry entry;
        entry.width = *in.U8(at) == 0 ? 256 : *in.U8(at);
        entry.height = *in.U8(at + 1) == 0 ? 256 : *in.U8(at + 1);
        if (directory.isCursor) {
            entry.hotSpotX = *in.U16(at + 4);
            entry.hotSpotY = *in.U16(at + 6);
        }
        entry.size = *in.U32(at + 8);
        entry.offset = *in.U32(at + 12);
        // Image data may not overlap the directory: with 2 entries the lowest accepted offset is 6
        // + 32 = 38.
        if (entry.size == 0 || entry.offset < 6 + std::size_t{count} * 16 ||
            !in.Has(entry.offset, entry.size)) {
            directory.error = ImageError::BadDirectory;
            directory.entries.clear();
            return directory;
        }
        directory.entries.push_back(entry);
    }
    return directory;
}

IconFileResult DecodeIconFile(std::span<const std::uint8_t> file) {
    IconFileResult result;
    const IconDirectory directory = ParseIconDirectory(file);
    result.isCursor = directory.isCursor;
    if (directory.error != ImageError::None) {
        result.error = directory.error;
        return result;
    }
    for (const IconDirectoryEntry& entry : directory.entries) {
        const auto bytes = file.subspan(entry.offset, entry.size);
        // Four bytes of the PNG signature; tested before DecodeIconDib, so that such an entry is
        // reported as an unsupported format and not as a bad DIB header.
        if (bytes.size() >= 4 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' &&
            bytes[3] == 'G') {
            result.error = ImageError::UnsupportedFormat;
            result.images.clear();
            return result;
        }
        ImageResult image = DecodeIconDib(bytes);
        if (!image.ok()) {
            result.error = image.error;
            result.images.clear();
            return result;
        }
        // The directory and the image must agree on the size, or one of them is forged.
        if (image.image.width != entry.width || image.image.height != entry.height ||
            entry.hotSpotX >= entry.width || entry.hotSpotY >= entry.height) {
            result.error = ImageError::BadDirectory;
            result.images.clear();
            return result;
        }
        // For an icon the entry's hot spot was left at (0, 0), which also passes the range check
        // above.
        image.image.hotSpotX = entry.hotSpotX;
        image.image.hotSpotY = entry.hotSpotY;
        result.images.push_back(std::move(image.image));
    }
    return result;
}

std::size_t ChooseIconImage(const std::vector<DecodedImage>& images, int width, int height) {
    std::size_t best = images.size();
    auto score = [&](const DecodedImage& image) {
        // Exact size first, then the smallest larger, then the largest smaller; more colours
        // break ties.
        const long dw = image.width - width, dh = image.height - height;
        const long area = std::labs(dw) + std::labs(dh);
        // Rank 2 takes in an image that is smaller in just one direction. Its distance is negated
        // so that the largest sorts first. For 32x32 wanted, 48x48 scores (1, 32), 64x64 scores
        // (1, 64) and 16x16 scores (2, -32), so 48x48 wins.
        const long rank = (dw == 0 && dh == 0) ? 0 : (dw >= 0 && dh >= 0) ? 1 : 2;
        const long distance = rank == 2 ? -(image.width + image.height) : area;
        return std::tuple(rank, distance, -image.bitCount);
    };
    for (std::size_t i = 0; i < images.size(); ++i) {
        // The strict comparison keeps the earlier image when the scores are equal; best equal to
        // the size means none is chosen yet.
        if (best == images.size() || score(images[i]) < score(images[best])) {
            best = i;
        }
    }
    return best;
}
