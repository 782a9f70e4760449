/*
 * Converts an icon into straight-alpha pixels and resamples them. IconPixels copies the icon's
 * bitmaps into a new picture under the drawing lock, and the other two functions work on such a
 * picture without taking the lock. An empty picture scales to a fully transparent one and yields
 * no list of sizes.
 */
#include "platform/shell/icon_pixels.h"

#include "platform/gdi/gdi_object.h"

namespace {

constexpr int kSamples = 4; // per axis and target pixel

// A black mask pixel draws the icon and any other keeps the background; the top byte is ignored.
bool DrawsAt(const Surface& mask, int x, int y) {
    return (mask.Pixel(x, y) & 0x00FFFFFFu) == 0;
}

} // namespace

Surface IconPixels(HICON icon) {
    DrawingLock lock(DrawingMutex());
    std::shared_ptr<IconObject> object = FindIcon(icon);
    if (!object || !object->m_mask) {
        return {};
    }
    const Surface& mask = *object->m_mask;
    int width = object->Width();
    int height = object->Height();
    Surface picture(width, height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A monochrome icon keeps its image below the mask in the same bitmap.
            std::uint32_t colour =
                object->m_colour ? object->m_colour->Pixel(x, y) : mask.Pixel(x, y + height);
            picture.SetPixel(x, y, DrawsAt(mask, x, y) ? 0xFF000000u | colour : 0);
        }
    }
    return picture;
}

Surface ScaleIconPixels(const Surface& picture, int width, int height) {
    Surface scaled(width, height, 0);
    if (picture.Width() == 0 || picture.Height() == 0) {
        return scaled;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint64_t sums[4] = {0, 0, 0, 0}; // alpha, and red, green, blue times alpha
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples are spread evenly over the source: from 32 to 16 pixels wide, target
                    // x = 1 runs from 4 * 32 / 64 to 7 * 32 / 64, giving columns 2, 2, 3, 3. The
                    // wider type keeps the product from overflowing.
                    int px = static_cast<int>((static_cast<long long>(x) * kSamples + sx) *
                                              picture.Width() / (width * kSamples));
                    int py = static_cast<int>((static_cast<long long>(y) * kSamples + sy) *
                                              picture.Height() / (height * kSamples));
                    std::uint32_t pixel = picture.Pixel(px, py);
                    std::uint32_t alpha = pixel >> 24;
                    sums[0] += alpha;
                    sums[1] += ((pixel >> 16) & 0xFF) * alpha;
                    sums[2] += ((pixel >> 8) & 0xFF) * alpha;
                    sums[3] += (pixel & 0xFF) * alpha;
                }
            }
            // Every sample was clear: the pixel stays 0, and the division below is avoided.
            if (sums[0] == 0) {
                continue;
            }
            // Divides the alpha weight out again, rounding. With 8 opaque red and 8 clear samples,
            // red is (520200 + 1020) / 2040 = 255 and alpha (2040 + 8) / 16 = 128: half clear, yet
            // still full red.
            auto channel = [&](int i) {
                return static_cast<std::uint32_t>((sums[i] + sums[0] / 2) / sums[0]);
            };
            auto alpha = static_cast<std::uint32_t>((sums[0] + kSamples * kSamples / 2) /
                                                    (kSamples * kSamples));
            scaled.SetPixel(x, y, alpha << 24 | channel(1) << 16 | channel(2) << 8 | channel(3));
        }
    }
    return scaled;
}

std::vector<Surface> IconPixelSizes(const Surface& picture) {
    std::vector<Surface> sizes;
    if (picture.Width() == 0 || picture.Height() == 0) {
        return sizes;
    }
    for (int size : {16, 22, 24}) {
        // Strictly smaller, so nothing is enlarged or listed twice: 24 x 24 gives 16, 22 and the
        // picture itself.
        if (size < picture.Width() && size < picture.Height()) {
            sizes.push_back(ScaleIconPixels(picture, size, size));
        }
    }
    sizes.push_back(picture);
    return sizes;
}
