/*
 * Serialises canvases into BMP, icon and cursor bytes, with multi-byte numbers stored low byte
 * first. putDib writes the part the formats share: header, palette, colour rows and, for icons and
 * cursors, the mask rows. bmpFile puts a 14-byte file header before it, while iconDirectory builds
 * all the bodies first, because the directory ahead of them has to state their sizes and offsets.
 * The encoders work in memory, and only writeFile touches the disk.
 */
#include "tools/artwork/image_writers.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace artwork {

namespace {

void put16(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put32(Bytes& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

std::size_t strideOf(int width, int bitCount) {
    // Rows are padded to whole 4-byte units: 81 pixels at 8 bits are 648 bits, which round up to
    // 21 units or 84 bytes.
    return static_cast<std::size_t>(((width * bitCount + 31) / 32) * 4);
}

// BITMAPINFOHEADER, the palette and the colour rows bottom-up. Icons store twice the height
// (colour rows, then mask rows) in the header.
void putDib(Bytes& out, const Canvas& canvas, int bitCount, const Palette& palette, bool withMask) {
    const int w = canvas.width(), h = canvas.height();
    const std::size_t stride = strideOf(w, bitCount);
    const std::size_t maskStride = strideOf(w, 1);
    // The table has full length for its bit depth whatever the palette's size, because bmpFile
    // computes the pixel offset from the same formula.
    const std::size_t colours = bitCount <= 8 ? (std::size_t{1} << bitCount) : 0;
    const std::size_t imageSize = stride * static_cast<std::size_t>(h) +
                                  (withMask ? maskStride * static_cast<std::size_t>(h) : 0);
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(w));
    put32(out, static_cast<std::uint32_t>(withMask ? 2 * h : h));
    put16(out, 1);
    put16(out, static_cast<unsigned>(bitCount));
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>(imageSize));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0); // every palette entry is written
    put32(out, 0);
    for (std::size_t i = 0; i < colours; ++i) {
        // A short palette is filled up with black. Entries are stored blue, green, red, then a
        // zero byte.
        const Rgb c = i < palette.size() ? palette[i] : Rgb{0, 0, 0};
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    }
    for (int y = h - 1; y >= 0; --y) {
        Bytes row(stride, 0);
        for (int x = 0; x < w; ++x) {
            const Pixel p = canvas.at(x, y);
            const bool clear = withMask && p.a < 128;
            // Clear pixels take index 0 without a search, so the colour they hold does not matter.
            // At 24 and 32 bits the index goes unused.
            const std::uint8_t index = clear ? 0 : nearestIndex(palette, p);
            switch (bitCount) {
            case 1:
                // The leftmost pixel sits in the highest bit: x = 10 lands in byte 1, shifted left
                // by 5.
                row[static_cast<std::size_t>(x / 8)] |=
                    static_cast<std::uint8_t>(index << (7 - x % 8));
                break;
            case 4:
                // Two pixels share a byte, the even x in the high half.
                row[static_cast<std::size_t>(x / 2)] |=
                    static_cast<std::uint8_t>(index << (x % 2 ? 0 : 4));
                break;
            case 8:
                row[static_cast<std::size_t>(x)] = index;
                break;
            case 24:
                row[static_cast<std::size_t>(x * 3)] = p.b;
                row[static_cast<std::size_t>(x * 3 + 1)] = p.g;
                row[static_cast<std::size_t>(x * 3 + 2)] = p.r;
                break;
            default: // 32 bits keep the alpha; fully clear pixels are black in the colour bits
                const bool none = p.a == 0;
                row[static_cast<std::size_t>(x * 4)] = none ? 0 : p.b;
                row[static_cast<std::size_t>(x * 4 + 1)] = none ? 0 : p.g;
                row[static_cast<std::size_t>(x * 4 + 2)] = none ? 0 : p.r;
                row[static_cast<std::size_t>(x * 4 + 3)] = p.a;
                break;
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    if (!withMask) {
        return;
    }
    for (int y = h - 1; y >= 0; --y) {
        Bytes row(maskStride, 0);
        for (int x = 0; x < w; ++x) {
            const Pixel p = canvas.at(x, y);
            // A set mask bit means transparent. At 32 bits the alpha channel carries partial
            // cover, so only alpha 0 is masked; at lower depths the limit of 128 must match the
            // one used for the colour rows, or masked pixels and index 0 would no longer agree.
            const bool clear = bitCount == 32 ? p.a == 0 : p.a < 128;
            if (clear) {
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

// The type is 1 for icons and 2 for cursors. Each image's canvas is held by pointer and must stay
// alive until this returns.
Bytes iconDirectory(const std::vector<IconImage>& images, unsigned type, int hotX, int hotY) {
    Bytes out;
    put16(out, 0);
    put16(out, type);
    put16(out, static_cast<unsigned>(images.size()));
    std::vector<Bytes> bodies;
    for (const IconImage& image : images) {
        Bytes body;
        putDib(body, *image.canvas, image.bitCount, image.palette, true);
        bodies.push_back(std::move(body));
    }
    // The first body follows the 6-byte header and one 16-byte entry per image, so with four
    // images it starts at 70.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IconImage& image = images[i];
        const int w = image.canvas->width(), h = image.canvas->height();
        // The size has a single byte, in which 0 stands for 256.
        out.push_back(static_cast<std::uint8_t>(w >= 256 ? 0 : w));
        out.push_back(static_cast<std::uint8_t>(h >= 256 ? 0 : h));
        // The colour count is a single byte too: 16 for 4 bits, and 0 from 8 bits up, as 256 does
        // not fit.
        out.push_back(static_cast<std::uint8_t>(image.bitCount < 8 ? 1 << image.bitCount : 0));
        out.push_back(0);
        // Icons give planes and bits per pixel here; cursors give the hot spot instead.
        put16(out, type == 1 ? 1u : static_cast<unsigned>(hotX));
        put16(out, type == 1 ? static_cast<unsigned>(image.bitCount) : static_cast<unsigned>(hotY));
        put32(out, static_cast<std::uint32_t>(bodies[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(bodies[i].size());
    }
    // The bodies must follow in the order of the entries, since the offsets were added up that
    // way.
    for (const Bytes& body : bodies) {
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

} // namespace

Bytes bmpFile(const Canvas& canvas, int bitCount, const Palette& palette) {
    Bytes dib;
    putDib(dib, canvas, bitCount, palette, false);
    const std::size_t colours = bitCount <= 8 ? (std::size_t{1} << bitCount) : 0;
    Bytes out{'B', 'M'};
    put32(out, static_cast<std::uint32_t>(14 + dib.size()));
    put32(out, 0);
    // Where the pixels begin: for 8 bits, 14 + 40 + 1024 = 1078.
    put32(out, static_cast<std::uint32_t>(14 + 40 + 4 * colours));
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
}

Bytes icoFile(const std::vector<IconImage>& images) {
    return iconDirectory(images, 1, 0, 0);
}

Bytes curFile(const IconImage& image, int hotX, int hotY) {
    return iconDirectory({image}, 2, hotX, hotY);
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state that the write does not clear, so this
    // test catches it as well.
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

} // namespace artwork
