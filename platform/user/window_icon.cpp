/*
 * Renders an icon as pictures with alpha and hands them to the display. The icon is drawn twice on
 * scratch surfaces and the results are compared pixel by pixel, so alpha comes out as either 0 or
 * 255.
 */
#include "platform/user/window_icon.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/icons.h"
#include "platform/gdi/surface_dc.h"
#include "platform/user/display_driver.h"
#include "platform/user/window_geometry.h"

#include <memory>

namespace {

std::shared_ptr<Surface> DrawnOver(HICON icon, int size, std::uint32_t background) {
    auto surface = std::make_shared<Surface>(size, size, background);
    HDC dc = CreateSurfaceDC(surface, POINT{0, 0}, nullptr);
    DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    DeleteDC(dc);
    return surface;
}

} // namespace

// Drawn over black and over white: a pixel the mask keeps shows each background, a drawn
// pixel is the same over both.
Surface IconPicture(HICON icon, int size) {
    std::shared_ptr<Surface> overBlack = DrawnOver(icon, size, 0xFF000000u);
    std::shared_ptr<Surface> overWhite = DrawnOver(icon, size, 0xFFFFFFFFu);
    Surface picture(size, size, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint32_t black = overBlack->Pixel(x, y);
            // An untouched pixel reads 0xFF000000 and 0xFFFFFFFF, so it becomes 0; one painted red
            // matches on both and is stored as 0xFFFF0000.
            bool opaque = black == overWhite->Pixel(x, y);
            picture.SetPixel(x, y, opaque ? (black | 0xFF000000u) : 0u);
        }
    }
    return picture;
}

void PublishWindowIcon(const Window& window) {
    if (!IsTopLevel(window)) {
        return;
    }
    HICON big = window.bigIcon != nullptr ? window.bigIcon : window.smallIcon;
    // Either icon stands in for the other, so testing big alone also covers small.
    HICON small = window.smallIcon != nullptr ? window.smallIcon : window.bigIcon;
    std::vector<Surface> pictures;
    if (big != nullptr) {
        pictures.push_back(IconPicture(big, 32));
        pictures.push_back(IconPicture(small, 16));
    }
    // With no icon set, the empty list is still sent.
    Display().SetSurfaceIcon(window.handle, pictures);
}
