#pragma once

#include <cstdint>
#include <vector>

// Writes small DIBs, BMP files and icon files byte by byte, so that each test states the
// exact layout it feeds the decoders and can then break one field of it.
namespace dib_builder {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

inline void Put32(Bytes& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

inline void PutAt32(Bytes& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// A BITMAPINFOHEADER; height as stored (doubled for icons, negative for top-down).
inline Bytes Header(std::int32_t width, std::int32_t height, int bitCount,
                    std::uint32_t compression = 0, std::uint32_t coloursUsed = 0) {
    Bytes out;
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(bitCount));
    Put32(out, compression);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, coloursUsed);
    Put32(out, 0);
    return out;
}

inline void Append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// Prefixes the 14-byte file header to a DIB whose pixels start after headerAndPalette bytes.
inline Bytes BmpFile(const Bytes& dib, std::size_t headerAndPalette) {
    Bytes out{'B', 'M'};
    Put32(out, static_cast<std::uint32_t>(14 + dib.size()));
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(14 + headerAndPalette));
    Append(out, dib);
    return out;
}

struct IconPart {
    int width;
    int height;
    Bytes dib;
    int hotX = 0;
    int hotY = 0;
};

inline Bytes IconFile(const std::vector<IconPart>& parts, bool cursor) {
    Bytes out;
    Put16(out, 0);
    Put16(out, cursor ? 2 : 1);
    Put16(out, static_cast<unsigned>(parts.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * parts.size());
    for (const IconPart& part : parts) {
        out.push_back(static_cast<std::uint8_t>(part.width));
        out.push_back(static_cast<std::uint8_t>(part.height));
        out.push_back(0);
        out.push_back(0);
        Put16(out, cursor ? static_cast<unsigned>(part.hotX) : 1);
        Put16(out, cursor ? static_cast<unsigned>(part.hotY) : 32);
        Put32(out, static_cast<std::uint32_t>(part.dib.size()));
        Put32(out, offset);
        offset += static_cast<std::uint32_t>(part.dib.size());
    }
    for (const IconPart& part : parts) {
        Append(out, part.dib);
    }
    return out;
}

} // namespace dib_builder
