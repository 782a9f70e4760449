/*
 * Turns the layer's cursor handles into X cursors and keeps each one it makes until it is
 * forgotten or the object goes. Two caches hold them: one keyed by cursor font shape, the other by
 * the handle of a cursor built from a picture. Build reduces a picture to two colours and two
 * bitmaps and stores the result; For looks among the pictures first and falls back to the font.
 * The caches own their X cursors, so the connection must still be open when the destructor runs.
 * Nothing here locks: X11Display makes its calls under its own lock.
 */
#include "platform/display/x11/x11_cursors.h"

#include "platform/user/cursor_picture.h"

#include <algorithm>
#include <vector>

namespace {

// Ids without a case of their own end as the left arrow, so the result is always a shape the
// cursor font has.
unsigned FontShapeFor(UINT_PTR id) {
    switch (id) {
    case 32513:
        return XC_xterm;
    case 32514:
        return XC_watch;
    case 32515:
        return XC_crosshair;
    case 32642:
        return XC_bottom_right_corner;
    case 32643:
        return XC_bottom_left_corner;
    case 32644:
        return XC_sb_h_double_arrow;
    case 32645:
        return XC_sb_v_double_arrow;
    case 32646:
        return XC_fleur;
    case 32648:
        return XC_X_cursor;
    case 32649:
        return XC_hand2;
    default:
        return XC_left_ptr;
    }
}

// The weights add up to 100, so the result stays within 0 to 255: white gives 255, pure red 255 *
// 30 / 100 = 76. Alpha plays no part; callers sort out undrawn pixels themselves.
unsigned Luminance(std::uint32_t pixel) {
    return (((pixel >> 16) & 0xFFu) * 30u + ((pixel >> 8) & 0xFFu) * 59u + (pixel & 0xFFu) * 11u) /
           100u;
}

// X colour channels have 16 bits. Multiplying by 257 repeats the byte, so 0xFF becomes 0xFFFF and
// 0x80 becomes 0x8080, and full white stays full white.
XColor ColourOf(std::uint32_t pixel) {
    XColor colour{};
    colour.red = static_cast<unsigned short>(((pixel >> 16) & 0xFFu) * 257u);
    colour.green = static_cast<unsigned short>(((pixel >> 8) & 0xFFu) * 257u);
    colour.blue = static_cast<unsigned short>((pixel & 0xFFu) * 257u);
    colour.flags = DoRed | DoGreen | DoBlue;
    return colour;
}

// The two colours of a core cursor: the darkest and the lightest the picture draws (black
// and white when it draws none).
struct CursorColours {
    std::uint32_t dark = 0xFF000000u;
    std::uint32_t light = 0xFFFFFFFFu;
};

CursorColours ColoursOf(const Surface& pixels) {
    CursorColours colours;
    bool any = false;
    for (int y = 0; y < pixels.Height(); ++y) {
        for (int x = 0; x < pixels.Width(); ++x) {
            const std::uint32_t pixel = pixels.Pixel(x, y);
            // Pixels with zero alpha have no say in the colours, and that includes the inverting
            // ones BitmapsOf recognises.
            if ((pixel >> 24) == 0) {
                continue;
            }
            // The first drawn pixel must replace both defaults: nothing is darker than the default
            // black or lighter than the default white, so without this test neither would ever
            // give way. A picture of one colour ends with dark and light equal.
            if (!any || Luminance(pixel) < Luminance(colours.dark)) {
                colours.dark = pixel;
            }
            if (!any || Luminance(pixel) > Luminance(colours.light)) {
                colours.light = pixel;
            }
            any = true;
        }
    }
    return colours;
}

// Two bitmaps in XBM order (rows of whole bytes, the leftmost pixel in the lowest bit): the
// source picks the foreground (dark) or background (light) colour, the mask says which
// pixels are shown at all.
struct CursorBitmaps {
    std::vector<char> source;
    std::vector<char> mask;
};

CursorBitmaps BitmapsOf(const Surface& pixels, const CursorColours& colours) {
    // Rows are padded to whole bytes: a width of 17 takes (17 + 7) / 8 = 3 bytes.
    const int rowBytes = (pixels.Width() + 7) / 8;
    CursorBitmaps bitmaps;
    bitmaps.source.assign(static_cast<std::size_t>(rowBytes) * pixels.Height(), 0);
    bitmaps.mask.assign(bitmaps.source.size(), 0);
    // The sum of both luminances is compared with twice the pixel's, which avoids rounding a
    // midpoint. Between black and white the sum is 255, so luminance 127 (254) goes dark and 128
    // (256) goes light. When both colours are the same, each drawn pixel counts as dark.
    const unsigned middle = Luminance(colours.dark) + Luminance(colours.light);
    for (int y = 0; y < pixels.Height(); ++y) {
        for (int x = 0; x < pixels.Width(); ++x) {
            const std::uint32_t pixel = pixels.Pixel(x, y);
            const bool drawn = (pixel >> 24) != 0;
            // Zero alpha with colour bits set marks a pixel that inverts the screen. A pixel that
            // is zero throughout stays out of both bitmaps and is transparent.
            const bool inverts = !drawn && (pixel & 0x00FFFFFFu) != 0;
            if (!drawn && !inverts) {
                continue;
            }
            const std::size_t at = static_cast<std::size_t>(y) * rowBytes + x / 8;
            // For x = 10 this is bit 2 (value 4) of the row's second byte.
            const char bit = static_cast<char>(1u << (x % 8));
            bitmaps.mask[at] = static_cast<char>(bitmaps.mask[at] | bit);
            if (inverts || 2 * Luminance(pixel) <= middle) {
                bitmaps.source[at] = static_cast<char>(bitmaps.source[at] | bit);
            }
        }
    }
    return bitmaps;
}

// The picture must be at least one pixel each way, or the clamp below would have its upper bound
// under its lower one; Build sees to that.
Cursor MakePictureCursor(XDisplay* display, Window root, const Surface& pixels, POINT hotSpot) {
    const auto width = static_cast<unsigned>(pixels.Width());
    const auto height = static_cast<unsigned>(pixels.Height());
    const CursorColours colours = ColoursOf(pixels);
    CursorBitmaps bitmaps = BitmapsOf(pixels, colours);
    Pixmap source = XCreateBitmapFromData(display, root, bitmaps.source.data(), width, height);
    Pixmap mask = XCreateBitmapFromData(display, root, bitmaps.mask.data(), width, height);
    XColor foreground = ColourOf(colours.dark);
    XColor background = ColourOf(colours.light);
    // X refuses a hot spot outside the picture.
    const auto hotX = static_cast<unsigned>(std::clamp<LONG>(hotSpot.x, 0, pixels.Width() - 1));
    const auto hotY = static_cast<unsigned>(std::clamp<LONG>(hotSpot.y, 0, pixels.Height() - 1));
    Cursor cursor =
        XCreatePixmapCursor(display, source, mask, &foreground, &background, hotX, hotY);
    // The server lets the pixmaps go as soon as the cursor has been created from them.
    XFreePixmap(display, source);
    XFreePixmap(display, mask);
    return cursor;
}

} // namespace

X11Cursors::~X11Cursors() {
    for (auto& [shape, cursor] : m_fontCursors) {
        XFreeCursor(m_x.Get(), cursor);
    }
    for (auto& [handle, cursor] : m_pictureCursors) {
        XFreeCursor(m_x.Get(), cursor);
    }
}

bool X11Cursors::Knows(HCURSOR cursor) const {
    return IsSystemCursor(cursor) || m_pictureCursors.count(cursor) != 0;
}

void X11Cursors::Build(HCURSOR cursor, const Surface& pixels, POINT hotSpot) {
    // An empty picture builds nothing, and For then goes on answering with the arrow for that
    // handle.
    if (IsSystemCursor(cursor) || m_pictureCursors.count(cursor) != 0 || pixels.Width() <= 0 ||
        pixels.Height() <= 0) {
        return;
    }
    m_pictureCursors[cursor] = MakePictureCursor(m_x.Get(), m_x.Root(), pixels, hotSpot);
}

Cursor X11Cursors::For(HCURSOR cursor) {
    auto built = m_pictureCursors.find(cursor);
    if (built != m_pictureCursors.end()) {
        return built->second;
    }
    const unsigned shape =
        IsSystemCursor(cursor) ? FontShapeFor(reinterpret_cast<UINT_PTR>(cursor)) : XC_left_ptr;
    return FontCursor(shape);
}

// Keyed by shape rather than handle, so handles that map to the same shape share one X cursor and
// compare equal in X11Display::SetCursorShape.
Cursor X11Cursors::FontCursor(unsigned shape) {
    auto found = m_fontCursors.find(shape);
    if (found != m_fontCursors.end()) {
        return found->second;
    }
    Cursor created = XCreateFontCursor(m_x.Get(), shape);
    m_fontCursors[shape] = created;
    return created;
}

// The handles are copied out, so the caller can check them without the lock and call Forget while
// walking the list.
std::vector<HCURSOR> X11Cursors::Built() const {
    std::vector<HCURSOR> handles;
    for (const auto& [handle, cursor] : m_pictureCursors) {
        handles.push_back(handle);
    }
    return handles;
}

// Only picture cursors are dropped. The font's are shared between handles and stay until the
// destructor; an unknown handle changes nothing.
void X11Cursors::Forget(HCURSOR cursor) {
    auto built = m_pictureCursors.find(cursor);
    if (built != m_pictureCursors.end()) {
        XFreeCursor(m_x.Get(), built->second);
        m_pictureCursors.erase(built);
    }
}
