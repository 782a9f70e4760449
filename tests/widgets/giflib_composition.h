#pragma once

// The pictures an animated GIF shows, composed from giflib's own decoding of every frame: each
// frame's opaque pixels drawn over what is there, and before the next frame the previous one
// disposed of (2: its rectangle cleared to the background, 3: what it covered put back).
// The reference the animated picture control's surface is compared with.

#include "platform/base/win_types.h"
#include "tests/widgets/giflib_memory.h"

#include <cstdint>
#include <vector>

struct GiflibPicture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;

    COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    COLORREF& At(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// What shows once frame k is drawn, for every k, over a picture first filled with `start`;
// empty when giflib cannot read the GIF.
inline std::vector<GiflibPicture> ComposeWithGiflib(const std::vector<std::uint8_t>& gif,
                                                    COLORREF start, COLORREF background) {
    giflib_memory::Source source{gif.data(), gif.size(), 0};
    giflib_memory::GifPtr file = giflib_memory::Open(source);
    if (!file || DGifSlurp(file.get()) != GIF_OK) {
        return {};
    }
    GiflibPicture shown;
    shown.width = file->SWidth;
    shown.height = file->SHeight;
    shown.pixels.assign(static_cast<std::size_t>(shown.width * shown.height), start);
    std::vector<GiflibPicture> steps;
    GiflibPicture saved;
    int previousDisposal = DISPOSAL_UNSPECIFIED;
    GifImageDesc previous{};
    for (int k = 0; k < file->ImageCount; ++k) {
        const GifImageDesc& desc = file->SavedImages[k].ImageDesc;
        auto inside = [&shown](int x, int y) {
            return x >= 0 && y >= 0 && x < shown.width && y < shown.height;
        };
        if (previousDisposal == DISPOSE_BACKGROUND || previousDisposal == DISPOSE_PREVIOUS) {
            for (int y = previous.Top; y < previous.Top + previous.Height; ++y) {
                for (int x = previous.Left; x < previous.Left + previous.Width; ++x) {
                    if (inside(x, y)) {
                        shown.At(x, y) = previousDisposal == DISPOSE_BACKGROUND
                                             ? background
                                             : saved.At(x - previous.Left, y - previous.Top);
                    }
                }
            }
        }
        GraphicsControlBlock control{};
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        DGifSavedExtensionToGCB(file.get(), k, &control);
        if (control.DisposalMode == DISPOSE_PREVIOUS) {
            saved.width = desc.Width;
            saved.height = desc.Height;
            saved.pixels.assign(static_cast<std::size_t>(desc.Width * desc.Height), 0);
            for (int y = 0; y < desc.Height; ++y) {
                for (int x = 0; x < desc.Width; ++x) {
                    if (inside(desc.Left + x, desc.Top + y)) {
                        saved.At(x, y) = shown.At(desc.Left + x, desc.Top + y);
                    }
                }
            }
        }
        const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : file->SColorMap;
        const GifByteType* raster = file->SavedImages[k].RasterBits;
        for (int y = 0; y < desc.Height; ++y) {
            for (int x = 0; x < desc.Width; ++x) {
                const int index = raster[y * desc.Width + x];
                if (index == control.TransparentColor || !inside(desc.Left + x, desc.Top + y)) {
                    continue;
                }
                const GifColorType c =
                    index < map->ColorCount ? map->Colors[index] : GifColorType{0, 0, 0};
                shown.At(desc.Left + x, desc.Top + y) = RGB(c.Red, c.Green, c.Blue);
            }
        }
        steps.push_back(shown);
        previousDisposal = control.DisposalMode;
        previous = desc;
    }
    return steps;
}
