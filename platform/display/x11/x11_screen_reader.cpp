/*
 * Copies a rectangle of the root window into a surface of the rectangle's size. The surface is
 * filled with opaque black first, so only the on-screen part is fetched and written over it.
 */
#include "platform/display/x11/x11_screen_reader.h"

#include <algorithm>

bool ReadRootPixels(const X11Connection& x, SIZE screen, const RECT& area, Surface& out) {
    int width = std::max(0, static_cast<int>(area.right - area.left));
    int height = std::max(0, static_cast<int>(area.bottom - area.top));
    out.Resize(width, height, 0xFF000000u);
    // XGetImage fails for a rectangle reaching past the root window, so only the overlap is asked
    // for.
    RECT clipped{std::max(area.left, LONG{0}), std::max(area.top, LONG{0}),
                 std::min(area.right, screen.cx), std::min(area.bottom, screen.cy)};
    if (clipped.right <= clipped.left || clipped.bottom <= clipped.top) {
        return true;
    }
    XImage* image =
        XGetImage(x.Get(), x.Root(), clipped.left, clipped.top,
                  static_cast<unsigned>(clipped.right - clipped.left),
                  static_cast<unsigned>(clipped.bottom - clipped.top), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    for (int y = 0; y < image->height; ++y) {
        // With area.left at -10 the overlap starts at 0, so image column 0 lands in surface column
        // 10.
        std::uint32_t* row = out.Row(y + clipped.top - area.top) + (clipped.left - area.left);
        for (int col = 0; col < image->width; ++col) {
            row[col] =
                0xFF000000u | static_cast<std::uint32_t>(XGetPixel(image, col, y) & 0xFFFFFFu);
        }
    }
    XDestroyImage(image);
    return true;
}
