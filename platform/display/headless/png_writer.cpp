/*
 * Encodes a surface as a PNG in two layers: WritePng owns the file for the length of the call, and
 * WriteRows drives libpng over the open stream, converting one row at a time in a single reused
 * buffer. Failure in either comes back as false, and a file already created is not removed.
 */
#include "platform/display/headless/png_writer.h"

#include <cstdio>
#include <memory>
#include <png.h>
#include <vector>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool WriteRows(std::FILE* file, const Surface& surface) {
    // Made before libpng's error jump point, so a jump never skips its destructor.
    std::vector<png_byte> row(static_cast<std::size_t>(surface.Width()) * 3);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so a failure in a later png_ call also frees
    // both structs.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface.Width()),
                 static_cast<png_uint_32>(surface.Height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < surface.Height(); ++y) {
        const std::uint32_t* pixels = surface.Row(y);
        for (int x = 0; x < surface.Width(); ++x) {
            // The top byte is dropped: 0xFF336699 is stored as 33 66 99.
            row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(pixels[x] >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(pixels[x] >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(pixels[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool WritePng(const Surface& surface, const std::string& path) {
    // Checked before fopen, so an empty surface neither creates nor truncates a file.
    if (surface.Width() <= 0 || surface.Height() <= 0) {
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        return false;
    }
    if (!WriteRows(file.get(), surface)) {
        return false;
    }
    // stdio buffers writes, so a full disk may show only at this flush.
    return std::fflush(file.get()) == 0;
}
