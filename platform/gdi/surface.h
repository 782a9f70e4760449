#pragma once

// A 32-bit pixel surface in memory: what every device context draws into, what a top-level
// window's pixels are, and what a display presents. Pixels are 0xAARRGGBB words (the native
// layout of pixman's x8r8g8b8/a8r8g8b8 and of a 24-bit X visual on a little-endian machine);
// the alpha byte is 0xFF for opaque drawing. Rows follow one another without padding.

#include <cstdint>
#include <vector>

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, std::uint32_t fill = 0xFF000000u)
        : m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0),
          m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), fill) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Stride() const { return m_width; } // in pixels
    std::uint32_t* Row(int y) { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
    const std::uint32_t* Row(int y) const {
        return m_pixels.data() + static_cast<std::size_t>(y) * m_width;
    }
    std::uint32_t* Data() { return m_pixels.data(); }
    const std::uint32_t* Data() const { return m_pixels.data(); }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    std::uint32_t Pixel(int x, int y) const { return Row(y)[x]; }
    void SetPixel(int x, int y, std::uint32_t value) { Row(y)[x] = value; }

    // Resizing keeps no pixels; callers repaint.
    void Resize(int width, int height, std::uint32_t fill = 0xFF000000u) {
        m_width = width > 0 ? width : 0;
        m_height = height > 0 ? height : 0;
        m_pixels.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height),
                        fill);
    }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};

// COLORREF (0x00BBGGRR) to and from an opaque surface pixel.
constexpr std::uint32_t PixelFromColorRef(std::uint32_t colour) {
    return 0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}
constexpr std::uint32_t ColorRefFromPixel(std::uint32_t pixel) {
    return ((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) | ((pixel & 0xFFu) << 16);
}
