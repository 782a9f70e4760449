// Writes the product's animated banner: a GIF89a of 300 x 100 pixels with a 256-entry global
// colour table, one looping block and 20 frames of 200 ms that are each left in place (disposal
// 1). The first frame is the whole picture; each later one covers only the animated area from
// (1, 7), its unchanged pixels transparent so the picture underneath shows through.
//
// Usage: gif_banner OUTPUT.gif   (the tree keeps its output as kestrune/resources/banner.gif)

#include "banner_scene.h"
#include "palette_quantizer.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kDelay = 20; // hundredths of a second
constexpr int kDisposalLeaveInPlace = 1;
constexpr int kTransparentIndex = 0; // kept out of the picture's own colours
constexpr int kMinWidth = 180;
constexpr int kMinHeight = 51;

using IndexedImage = std::vector<GifByteType>;

struct FrameRect {
    int left;
    int top;
    int width;
    int height;
};

// The area a later frame must cover: from the animated area's corner to the last changed
// pixel, never smaller than the least frame. Fails when a change falls outside the area.
bool ChangedRect(const IndexedImage& before, const IndexedImage& after, FrameRect* rect) {
    int right = kAnimatedLeft + kMinWidth;
    int bottom = kAnimatedTop + kMinHeight;
    for (int y = 0; y < kBannerHeight; ++y) {
        for (int x = 0; x < kBannerWidth; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * kBannerWidth + x;
            if (before[at] == after[at]) {
                continue;
            }
            if (x < kAnimatedLeft || y < kAnimatedTop || x >= kAnimatedRight ||
                y >= kAnimatedBottom) {
                std::fprintf(stderr, "gif_banner: pixel (%d, %d) changes outside the area\n", x, y);
                return false;
            }
            right = std::max(right, x + 1);
            bottom = std::max(bottom, y + 1);
        }
    }
    *rect = {kAnimatedLeft, kAnimatedTop, right - kAnimatedLeft, bottom - kAnimatedTop};
    return true;
}

bool PutLoopingBlock(GifFileType* gif) {
    static const GifByteType id[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType forever[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof id, id) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof forever, forever) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool PutFrame(GifFileType* gif, const IndexedImage& pixels, const FrameRect& rect,
              bool transparent) {
    GraphicsControlBlock control{};
    control.DisposalMode = kDisposalLeaveInPlace;
    control.UserInputFlag = false;
    control.DelayTime = kDelay;
    control.TransparentColor = transparent ? kTransparentIndex : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) != GIF_OK ||
        EGifPutImageDesc(gif, rect.left, rect.top, rect.width, rect.height, false, nullptr) !=
            GIF_OK) {
        return false;
    }
    std::vector<GifByteType> row(static_cast<std::size_t>(rect.width));
    for (int y = rect.top; y < rect.top + rect.height; ++y) {
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * kBannerWidth + rect.left,
                    rect.width, row.begin());
        if (EGifPutLine(gif, row.data(), rect.width) != GIF_OK) {
            return false;
        }
    }
    return true;
}

// A later frame: the pixels that changed since the previous one, the rest transparent.
IndexedImage Difference(const IndexedImage& before, const IndexedImage& after) {
    IndexedImage frame(after.size(), kTransparentIndex);
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (before[i] != after[i]) {
            frame[i] = after[i];
        }
    }
    return frame;
}

bool WriteBanner(const char* path, const std::vector<Rgb>& palette,
                 const std::vector<IndexedImage>& frames) {
    std::vector<GifColorType> colours(256, GifColorType{0, 0, 0});
    // The transparent entry never shows; give it the sky's colour all the same.
    colours[kTransparentIndex] = {palette[0].r, palette[0].g, palette[0].b};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        colours[i + 1] = {palette[i].r, palette[i].g, palette[i].b};
    }
    // Opened here rather than by giflib, which would make the file private to its owner.
    const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int error = 0;
    GifFileType* gif = file < 0 ? nullptr : EGifOpenFileHandle(file, &error);
    if (gif == nullptr) {
        std::fprintf(stderr, "gif_banner: cannot create %s\n", path);
        if (file >= 0) {
            close(file);
        }
        return false;
    }
    EGifSetGifVersion(gif, true);
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    bool ok = map != nullptr &&
              EGifPutScreenDesc(gif, kBannerWidth, kBannerHeight, 8, 0, map) == GIF_OK &&
              PutLoopingBlock(gif) &&
              PutFrame(gif, frames[0], {0, 0, kBannerWidth, kBannerHeight}, false);
    GifFreeMapObject(map);
    for (std::size_t i = 1; ok && i < frames.size(); ++i) {
        FrameRect rect{};
        ok = ChangedRect(frames[i - 1], frames[i], &rect) &&
             PutFrame(gif, Difference(frames[i - 1], frames[i]), rect, true);
    }
    if (EGifCloseFile(gif, &error) != GIF_OK || !ok) {
        std::fprintf(stderr, "gif_banner: writing %s failed\n", path);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gif_banner OUTPUT.gif\n");
        return 2;
    }
    std::vector<RgbImage> pictures;
    for (int frame = 0; frame < kBannerFrames; ++frame) {
        pictures.push_back(DrawBannerFrame(frame));
    }
    PaletteQuantizer quantizer(pictures, 255);
    std::vector<IndexedImage> frames;
    for (const RgbImage& picture : pictures) {
        IndexedImage indexed;
        for (const Rgb& pixel : picture.pixels) {
            indexed.push_back(static_cast<GifByteType>(1 + quantizer.IndexOf(pixel)));
        }
        frames.push_back(std::move(indexed));
    }
    return WriteBanner(argv[1], quantizer.Palette(), frames) ? 0 : 1;
}
