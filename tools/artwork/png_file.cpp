/*
 * Copies the canvas row by row into a packed RGBA buffer, then hands it to libpng's simplified
 * write call, ending the process on failure.
 */
#include "tools/artwork/png_file.h"

#include <cstdio>
#include <cstdlib>
#include <png.h>
#include <vector>

namespace artwork {

void writePng(const std::string& path, const Canvas& canvas) {
    std::vector<png_byte> rgba;
    rgba.reserve(static_cast<std::size_t>(canvas.width() * canvas.height() * 4));
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            Pixel p = canvas.at(x, y);
            rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
        }
    }
    // The simplified API expects the structure zeroed and its version set before the call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(canvas.width());
    image.height = static_cast<png_uint_32>(canvas.height());
    image.format = PNG_FORMAT_RGBA;
    // A row stride of 0 tells libpng that the rows are packed without padding.
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), image.message);
        png_image_free(&image);
        std::exit(1);
    }
}

} // namespace artwork
