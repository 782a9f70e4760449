/*
 * Gives pixel tests a bitmap to draw on through ordinary GDI calls and a way to compare the
 * outcome exactly. A canvas owns its context and bitmap; tests draw through the context, and the
 * checks read the surface behind it. Art checks are turned into per-pixel colour checks, so both
 * report failures in the same way. The scope helper swaps a drawing object in and back out, and
 * must end before the context it was given.
 */
#pragma once

// A small memory context with a colour bitmap for pixel tests, and an exact comparison that
// saves the drawing as a PNG (in the test's temporary folder) when it fails.

#include "platform/gdi/gdi.h"
#include "platform/gdi/png_file.h"
#include "platform/gdi/surface_dc.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

inline constexpr COLORREF kGreen = RGB(0, 255, 0);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);

class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = kGreen) : m_width(width), m_height(height) {
        m_dc = CreateCompatibleDC(nullptr);
        // 32 bits per pixel keep each colour exact. No initial bits are passed, so the fill below
        // gives the pixels their defined start.
        m_bitmap = CreateBitmap(width, height, 1, 32, nullptr);
        m_old = SelectObject(m_dc, m_bitmap);
        Fill(fill);
    }
    ~Canvas() {
        // The bitmap is deselected first, because one still selected into a context cannot be
        // deleted.
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return m_dc; }
    HBITMAP Bitmap() const { return m_bitmap; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void Fill(COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        RECT all{0, 0, m_width, m_height};
        // Drops any clip a test has set, so the fill is not cut off; the clip is not put back
        // afterwards. The rectangle is in logical units and matches the bitmap while the window
        // origin is (0, 0).
        SelectClipRgn(m_dc, nullptr);
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }
    // Takes bitmap pixels, not logical coordinates: a window origin set on the context does not
    // shift what is read.
    COLORREF At(int x, int y) const { return ColorRefFromPixel(GetDCSurface(m_dc)->Pixel(x, y)); }

    // Empty when every pixel has the expected colour; otherwise a description of the first
    // differences, and the drawing saved as <name>.png.
    std::string Check(const std::string& name,
                      const std::function<COLORREF(int, int)>& expected) const {
        std::ostringstream out;
        int wrong = 0;
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                const COLORREF want = expected(x, y);
                const COLORREF got = At(x, y);
                // The count rises for every differing pixel, but only the first eight are listed.
                // With 12 wrong pixels the text has eight lines and then "12 pixels differ".
                // Colours print as hexadecimal COLORREF values, blue in the high byte, so kBlue
                // reads ff0000.
                if (want != got && wrong++ < 8) {
                    out << "(" << x << "," << y << ") got " << std::hex << got << " want " << want
                        << std::dec << "\n";
                }
            }
        }
        if (wrong == 0) {
            return {};
        }
        const char* folder = std::getenv("TMPDIR");
        const std::string path = std::string(folder ? folder : "/tmp") + "/" + name + ".png";
        WritePng(*GetDCSurface(m_dc), path);
        out << wrong << " pixels differ; drawing saved to " << path;
        return out.str();
    }

    // Art as rows of characters: '.' background, 'R' red, 'B' blue, 'W' white, 'K' black.
    std::string CheckArt(const std::string& name, const std::vector<std::string>& rows,
                         COLORREF background = kGreen) const {
        return Check(name, [&](int x, int y) {
            // Rows or characters missing from the art count as '.', so trailing background can be
            // left out. The row is tested before its length is looked up.
            const char c = y < static_cast<int>(rows.size()) &&
                                   x < static_cast<int>(rows[static_cast<std::size_t>(y)].size())
                               ? rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]
                               : '.';
            switch (c) {
            case 'R':
                return kRed;
            case 'B':
                return kBlue;
            case 'W':
                return kWhite;
            case 'K':
                return kBlack;
            default:
                return background;
            }
        });
    }

private:
    int m_width;
    int m_height;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

// A pen or brush selected for one scope.
class Selected {
public:
    // Takes over the object: it is deleted at the end of the scope, so the caller must not delete
    // it as well.
    Selected(HDC dc, HGDIOBJ object) : m_dc(dc), m_object(object) {
        m_old = SelectObject(dc, object);
    }
    ~Selected() {
        // Putting the old object back comes first, as the delete needs an object that is no longer
        // selected.
        SelectObject(m_dc, m_old);
        DeleteObject(m_object);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_object;
    HGDIOBJ m_old;
};

// Changes only the handle's type; it creates nothing, and whoever owned the object still does.
inline HGDIOBJ Obj(HPEN h) {
    return reinterpret_cast<HGDIOBJ>(h);
}
inline HGDIOBJ Obj(HBRUSH h) {
    return reinterpret_cast<HGDIOBJ>(h);
}
