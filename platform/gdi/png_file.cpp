/*
 * Saves a surface to a PNG file and loads one back through libpng's simplified calls, with the
 * pixel words passed as BGRA bytes and alpha forced to 0xFF both ways.
 */
#include "platform/gdi/png_file.h"

#include <cstring>
#include <png.h>
#include <vector>

// The simplified libpng interface needs no setjmp, so nothing here jumps over destructors.
// Its BGRA byte order is the byte order of a 0xAARRGGBB word on a little-endian machine.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "surface words are stored as BGRA");

bool WritePng(const Surface& surface, const std::string& path) {
    if (surface.Width() == 0 || surface.Height() == 0) {
        return false;
    }
    // Works on a copy because the surface is const and its alpha bytes have to be overwritten
    // before writing.
    std::vector<std::uint32_t> pixels(
        surface.Data(), surface.Data() + static_cast<std::size_t>(surface.Width()) *
                                             static_cast<std::size_t>(surface.Height()));
    for (std::uint32_t& pixel : pixels) {
        pixel |= 0xFF000000u;
    }
    png_image image;
    // libpng expects the structure zeroed and its version set before the first call that uses it.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.Width());
    image.height = static_cast<png_uint_32>(surface.Height());
    image.format = PNG_FORMAT_BGRA;
    const int ok = png_image_write_to_file(&image, path.c_str(), 0, pixels.data(),
                                           surface.Stride() * 4, nullptr);
    png_image_free(&image);
    return ok != 0;
}

std::optional<Surface> ReadPng(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return std::nullopt;
    }
    // Set between the two read calls: the first fills in the size from the header, and the second
    // converts whatever the file holds to this format.
    image.format = PNG_FORMAT_BGRA;
    Surface surface(static_cast<int>(image.width), static_cast<int>(image.height));
    // The row stride is counted in components, four to a pixel, hence the factor.
    if (!png_image_finish_read(&image, nullptr, surface.Data(), surface.Stride() * 4, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            surface.Row(y)[x] |= 0xFF000000u;
        }
    }
    return surface;
}
