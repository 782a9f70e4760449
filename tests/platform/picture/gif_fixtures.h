/*
 * Turns plain descriptions of images into GIF bytes in memory, and GIF bytes into pixels to
 * compare against. Encode writes the screen and then passes each image to PutImage, while giflib
 * hands the finished bytes to Write, which appends them to the vector kept in UserData.
 * DecodeWithGiflib goes the other way, with Read serving bytes from a Source. Failures come back
 * as empty Bytes or nullopt, not as test failures, so a test has to check for them.
 */
#pragma once

// GIFs for the picture loader's tests: written with giflib's encoder from rows of colour
// indices, and read back with giflib's own slurping decoder as the reference a loaded picture
// is compared with.

#include "platform/base/win_types.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <gif_lib.h>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace gif_fixtures {

using Bytes = std::vector<std::uint8_t>;

struct Colour {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
};

// PutImage reads indices without a bounds check, so there must be at least width x height of them.
// An empty localTable leaves the image on the global table.
struct ImageLayout {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<int> indices; // width x height, rows top-down
    std::vector<Colour> localTable;
    bool interlaced = false;
    int transparentIndex = -1; // with a graphic control extension when >= 0 or withControl
    bool withControl = true;
    int disposal = DISPOSE_DO_NOT; // of the graphic control extension
    int delay = 20;                // hundredths of a second
};

struct GifLayout {
    int screenWidth = 8;
    int screenHeight = 8;
    // Four entries take 12 bytes in the file; tests that patch encoded bytes count on that length.
    std::vector<Colour> globalTable{{0, 0, 0}, {255, 255, 255}, {0, 0, 255}, {0, 255, 0}};
    std::vector<ImageLayout> images;
};

// giflib treats a count other than the one it asked for as a write error; appending to a vector
// takes everything, so the full count goes back.
inline int Write(GifFileType* gif, const GifByteType* bytes, int count) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + count);
    return count;
}

// giflib wants tables of a power of two entries; shorter ones are padded with black.
inline ColorMapObject* MakeMap(const std::vector<Colour>& colours) {
    // A null map tells giflib that there is no table here.
    if (colours.empty()) {
        return nullptr;
    }
    // Three colours give a table of 4, five give 8; a single colour still gets the smallest table,
    // 2.
    int size = 2;
    while (size < static_cast<int>(colours.size())) {
        size *= 2;
    }
    std::vector<GifColorType> entries(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < colours.size(); ++i) {
        entries[i] = GifColorType{colours[i].r, colours[i].g, colours[i].b};
    }
    // giflib copies the entries, so the vector may go; the caller frees the map.
    return GifMakeMapObject(size, entries.data());
}

// The order in which an interlaced GIF stores its rows, in four passes. Nine rows come out as 0 8,
// 4, 2 6, 1 3 5 7.
inline std::vector<int> InterlacedRows(int height) {
    std::vector<int> rows;
    const int start[] = {0, 4, 2, 1};
    const int step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = start[pass]; y < height; y += step[pass]) {
            rows.push_back(y);
        }
    }
    return rows;
}

inline bool PutImage(GifFileType* gif, const ImageLayout& image) {
    // A graphic control extension applies to the image that follows it, so it has to be written
    // before the descriptor.
    if (image.withControl || image.transparentIndex >= 0) {
        GraphicsControlBlock control{};
        control.DisposalMode = image.disposal;
        control.DelayTime = image.delay;
        control.TransparentColor =
            image.transparentIndex >= 0 ? image.transparentIndex : NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_ERROR) {
            return false;
        }
    }
    ColorMapObject* local = MakeMap(image.localTable);
    const int put = EGifPutImageDesc(gif, image.left, image.top, image.width, image.height,
                                     image.interlaced, local);
    // giflib keeps its own copy of the table, so ours is freed whether or not the descriptor was
    // written. A null map is accepted.
    GifFreeMapObject(local);
    if (put == GIF_ERROR) {
        return false;
    }
    std::vector<int> rows;
    for (int y = 0; y < image.height; ++y) {
        rows.push_back(y);
    }
    // The interlaced flag just marks the descriptor; giflib writes lines in the order it gets
    // them, so the rows are reordered here.
    if (image.interlaced) {
        rows = InterlacedRows(image.height);
    }
    std::vector<GifPixelType> line(static_cast<std::size_t>(image.width));
    for (int y : rows) {
        for (int x = 0; x < image.width; ++x) {
            line[static_cast<std::size_t>(x)] = static_cast<GifPixelType>(
                image.indices[static_cast<std::size_t>(y * image.width + x)]);
        }
        if (EGifPutLine(gif, line.data(), image.width) == GIF_ERROR) {
            return false;
        }
    }
    return true;
}

inline Bytes Encode(const GifLayout& layout) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, Write, &error);
    if (gif == nullptr) {
        return {};
    }
    // Has to come before the screen descriptor, because giflib writes the signature with it. The
    // 89a version is the one that defines control extensions.
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = MakeMap(layout.globalTable);
    bool ok =
        EGifPutScreenDesc(gif, layout.screenWidth, layout.screenHeight, 8, 0, global) != GIF_ERROR;
    GifFreeMapObject(global);
    for (const ImageLayout& image : layout.images) {
        ok = ok && PutImage(gif, image);
    }
    // Closing writes the trailer byte into out, so it must happen before out is returned; it also
    // frees the handle after a failure.
    EGifCloseFile(gif, &error);
    return ok ? out : Bytes{};
}

// A picture as giflib decodes the first image of a GIF: the image's own size, colours as
// COLORREF values, and whether each pixel is transparent.
struct Reference {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> colours;
    std::vector<bool> transparent;

    // Rows are stored top-down: in a picture 3 wide, (1, 1) is entry 4. Coordinates are not
    // checked.
    COLORREF At(int x, int y) const { return colours[static_cast<std::size_t>(y * width + x)]; }
    bool IsTransparent(int x, int y) const {
        return transparent[static_cast<std::size_t>(y * width + x)];
    }
    int TransparentCount() const {
        int count = 0;
        for (bool flag : transparent) {
            count += flag ? 1 : 0;
        }
        return count;
    }
};

struct Source {
    const Bytes* bytes;
    std::size_t at;
};

// Near the end of the data it returns fewer bytes than wanted, say 3 for a request of 10, which
// giflib reports as a read failure.
inline int Read(GifFileType* gif, GifByteType* into, int wanted) {
    auto* source = static_cast<Source*>(gif->UserData);
    const std::size_t left = source->bytes->size() - source->at;
    const std::size_t count = std::min(left, static_cast<std::size_t>(wanted));
    std::memcpy(into, source->bytes->data() + source->at, count);
    source->at += count;
    return static_cast<int>(count);
}

inline std::optional<Reference> DecodeWithGiflib(const Bytes& bytes) {
    Source source{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, Read, &error);
    if (gif == nullptr) {
        return std::nullopt;
    }
    std::optional<Reference> result;
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
        const SavedImage& image = gif->SavedImages[0];
        const ColorMapObject* map =
            image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        GraphicsControlBlock control{};
        // Zero would name the first colour as transparent, so start from the value that matches no
        // index.
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, 0, &control);
        Reference reference;
        reference.width = image.ImageDesc.Width;
        reference.height = image.ImageDesc.Height;
        for (int i = 0; i < reference.width * reference.height; ++i) {
            // DGifSlurp has already put interlaced rows in order, so i runs top-down.
            const int index = image.RasterBits[i];
            const bool clear = index == control.TransparentColor;
            reference.transparent.push_back(clear);
            const GifColorType c =
                index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
            // Transparent pixels get a colour too, which keeps both vectors the same length.
            reference.colours.push_back(RGB(c.Red, c.Green, c.Blue));
        }
        result = reference;
    }
    DGifCloseFile(gif, &error);
    return result;
}

// A file that cannot be opened gives an empty result, the same as an empty file.
inline Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace gif_fixtures
