/*
 * Decodes the first image of a GIF held in memory by walking its records through giflib.
 * DecodeGifPicture opens the bytes with ReadMemory as the input callback, lets ReadExtension
 * update one transparent index as extensions go by, and hands over to ReadImage at the first image
 * descriptor. ReadImage takes the lines in stored order and StoreRow puts each at its real row.
 * Input is read strictly forwards, so a record must be consumed whole before the next is asked
 * for.
 */
#include "platform/picture/gif_picture_decoder.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <memory>

namespace {

// The offset at never passes bytes.size(), which keeps the subtraction in ReadMemory from
// wrapping.
struct MemorySource {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

// Copies at most what is left and returns that count; a short count is how giflib learns that the
// data ran out.
int ReadMemory(GifFileType* gif, GifByteType* into, int wanted) {
    auto* source = static_cast<MemorySource*>(gif->UserData);
    const std::size_t left = source->bytes.size() - source->at;
    const std::size_t count = wanted <= 0 ? 0 : std::min(left, static_cast<std::size_t>(wanted));
    if (count != 0) {
        std::memcpy(into, source->bytes.data() + source->at, count);
    }
    source->at += count;
    return static_cast<int>(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

// Reads an extension whole; a graphic control extension updates the transparent index.
bool ReadExtension(GifFileType* gif, int& transparentIndex) {
    int code = 0;
    GifByteType* data = nullptr;
    if (DGifGetExtension(gif, &code, &data) == GIF_ERROR) {
        return false;
    }
    // data[0] is the sub-block's length and its payload starts at data + 1. A control block
    // without transparency sets the index back to NO_TRANSPARENT_COLOR, so the index of an earlier
    // one does not linger.
    if (code == GRAPHICS_EXT_FUNC_CODE && data != nullptr) {
        GraphicsControlBlock control{};
        if (DGifExtensionToGCB(data[0], data + 1, &control) == GIF_OK) {
            transparentIndex = control.TransparentColor;
        }
    }
    // The remaining sub-blocks must be read up to the terminator, where data becomes null;
    // otherwise the next record type would be taken from inside the extension.
    while (data != nullptr) {
        if (DGifGetExtensionNext(gif, &data) == GIF_ERROR) {
            return false;
        }
    }
    return true;
}

// The order in which an interlaced image stores its rows: four passes over the rows.
std::vector<int> RowOrder(int height, bool interlaced) {
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) {
            order.push_back(y);
        }
        return order;
    }
    // Height 5 gives row 0, then 4, then 2, then 1 and 3; a pass whose start is beyond the height
    // adds nothing.
    constexpr int kStart[] = {0, 4, 2, 1};
    constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = kStart[pass]; y < height; y += kStep[pass]) {
            order.push_back(y);
        }
    }
    return order;
}

void StoreRow(PictureImage& image, int y, const std::vector<GifPixelType>& indices,
              const ColorMapObject& map, int transparentIndex) {
    const std::size_t rowStart =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
    for (int x = 0; x < image.width; ++x) {
        const int index = indices[static_cast<std::size_t>(x)];
        const std::size_t at = rowStart + static_cast<std::size_t>(x);
        // Tested before the table size, so a transparent index beyond the table still counts as
        // transparent; its colour stays 0.
        if (index == transparentIndex) {
            image.transparent[at] = 1;
            continue;
        }
        if (index < map.ColorCount) {
            const GifColorType& c = map.Colors[index];
            image.colours[at] = (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) |
                                std::uint32_t{c.Blue};
        }
    }
}

std::optional<PictureImage> ReadImage(GifFileType* gif, int transparentIndex) {
    if (DGifGetImageDesc(gif) == GIF_ERROR) {
        return std::nullopt;
    }
    const GifImageDesc& desc = gif->Image;
    const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
    if (map == nullptr || desc.Width <= 0 || desc.Height <= 0 ||
        std::int64_t{desc.Width} * desc.Height > kMaxPicturePixels) {
        return std::nullopt;
    }
    PictureImage image;
    image.width = desc.Width;
    image.height = desc.Height;
    const std::size_t count = static_cast<std::size_t>(desc.Width) * desc.Height;
    image.colours.assign(count, 0);
    image.transparent.assign(count, 0);
    std::vector<GifPixelType> indices(static_cast<std::size_t>(desc.Width));
    for (int y : RowOrder(desc.Height, desc.Interlace)) {
        if (DGifGetLine(gif, indices.data(), desc.Width) == GIF_ERROR) {
            return std::nullopt;
        }
        StoreRow(image, y, indices, *map, transparentIndex);
    }
    // An empty vector stands for an image without transparent pixels.
    if (std::none_of(image.transparent.begin(), image.transparent.end(),
                     [](std::uint8_t flag) { return flag != 0; })) {
        image.transparent.clear();
    }
    return image;
}

} // namespace

std::optional<PictureImage> DecodeGifPicture(std::span<const std::uint8_t> bytes) {
    // giflib keeps a pointer to source, so it is declared before gif and destroyed after it.
    MemorySource source{bytes};
    int error = 0;
    GifFile gif(DGifOpen(&source, ReadMemory, &error));
    if (!gif) {
        return std::nullopt;
    }
    // This value is negative and matches no pixel index until an extension sets another.
    int transparentIndex = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR) {
            return std::nullopt;
        }
        if (type == IMAGE_DESC_RECORD_TYPE) {
            return ReadImage(gif.get(), transparentIndex);
        }
        // The terminator record also ends here, when no image came before it.
        if (type != EXTENSION_RECORD_TYPE || !ReadExtension(gif.get(), transparentIndex)) {
            return std::nullopt;
        }
    }
}
