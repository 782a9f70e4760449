/*
 * Walks the destination pixels inside the clip rectangles and maps them back to source pixels,
 * combining mask and colour with what the surface already holds.
 */
#include "platform/gdi/masked_draw.h"

#include <algorithm>

void DrawMaskedImage(DeviceContext& c, const RECT& box, const MaskedImage& image) {
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    if (!c.m_surface || width <= 0 || height <= 0 || image.sw <= 0 || image.sh <= 0) {
        return;
    }
    const bool mono = c.IsMono();
    c.Clip().ForEachRect([&](const RECT& clip) {
        const int x0 = std::max(box.left, clip.left);
        const int x1 = std::min(box.right, clip.right);
        const int y0 = std::max(box.top, clip.top);
        const int y1 = std::min(box.bottom, clip.bottom);
        for (int y = y0; y < y1; ++y) {
            // Nearest source row, rounded down: with sh 16 and height 32, the row 5 below box.top
            // reads sy + 2. The product is formed in 64 bits so that a tall box cannot overflow
            // it.
            const int v = image.sy +
                          static_cast<int>(static_cast<long long>(y - box.top) * image.sh / height);
            std::uint32_t* row = c.m_surface->Row(y);
            for (int x = x0; x < x1; ++x) {
                const int u = image.sx + static_cast<int>(static_cast<long long>(x - box.left) *
                                                          image.sw / width);
                std::uint32_t result = row[x];
                if (image.mask) {
                    if (u >= image.mask->Width() || v + image.maskY >= image.mask->Height()) {
                        continue;
                    }
                    // A white mask pixel keeps the destination and a black one clears it to black,
                    // ready for the XOR below.
                    result &= image.mask->Pixel(u, v + image.maskY) | 0xFF000000u;
                }
                if (image.colour && u < image.colour->Width() &&
                    v + image.colourY < image.colour->Height()) {
                    std::uint32_t colour = image.colour->Pixel(u, v + image.colourY);
                    if (mono) {
                        colour = MonoPixelFromColorRef(ColorRefFromPixel(colour));
                    }
                    // Where the mask cleared the pixel, XOR puts the colour in unchanged; where it
                    // kept the pixel, black colour leaves the background as it was.
                    result = image.mask ? (result ^ colour) : colour;
                }
                row[x] = result | 0xFF000000u;
            }
        }
    });
}
