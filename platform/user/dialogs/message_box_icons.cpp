/*
 * MessageBoxIcon reduces the request to its icon bits, then under a lock draws that icon on first
 * use and hands out the same handle afterwards. LookOf supplies shape, colours and glyph, and
 * DrawIcon turns them into a colour and a mask surface. The handles stay in a static table and are
 * shared by callers, so a caller must not destroy one.
 */
#include "platform/gdi/gdi.h"
#include "platform/gdi/stock_fonts.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/text_output.h"
#include "platform/user/dialogs/message_box.h"

#include <cmath>
#include <functional>
#include <memory>
#include <mutex>

// The four message box icons, drawn here at 32 x 32: a shape (inside/outside per pixel, which
// is also the icon's mask) in its colour, a dark outline, and a glyph in a bold face.

namespace {

constexpr int kSize = 32;

using Shape = std::function<bool(double x, double y)>;

struct IconLook {
    Shape shape;
    std::uint32_t fill;
    std::uint32_t outline;
    const char* glyph;
    COLORREF glyphColour;
    int glyphTop; // pixels from the top of the icon to the glyph's cell
};

// The centre 15.5 is midway between pixels 0 and 31, so the disc is symmetrical; radius 15 leaves
// the outermost rows and columns empty.
bool InCircle(double x, double y) {
    double dx = x - 15.5;
    double dy = y - 15.5;
    return dx * dx + dy * dy <= 15.0 * 15.0;
}

bool InTriangle(double x, double y) {
    // Apex at the top middle, base along the bottom.
    double top = 1.0;
    double bottom = 30.0;
    if (y < top || y > bottom) {
        return false;
    }
    // The half-width grows from 0 at row 1 to 15.5 at row 30. Row 1 therefore holds no pixel, row
    // 2 holds columns 15 and 16 (half-width about 0.53), and row 30 holds all 32.
    double half = (y - top) / (bottom - top) * 15.5;
    return std::fabs(x - 15.5) <= half;
}

bool OnEdge(const Shape& shape, int x, int y) {
    if (!shape(x, y)) {
        return false;
    }
    // Neighbours may lie off the icon (-1 or 32); the shape is a formula, not a pixel lookup, so
    // asking there is fine.
    return !shape(x - 1, y) || !shape(x + 1, y) || !shape(x, y - 1) || !shape(x, y + 1);
}

HICON DrawIcon(const IconLook& look) {
    auto colour = std::make_shared<Surface>(kSize, kSize, 0xFF000000u);
    auto mask = std::make_shared<Surface>(kSize, kSize, 0xFFFFFFFFu);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (!look.shape(x, y)) {
                continue;
            }
            mask->SetPixel(x, y, 0xFF000000u);
            colour->SetPixel(x, y, OnEdge(look.shape, x, y) ? look.outline : look.fill);
        }
    }
    // The glyph is drawn through a memory context onto a copy, then kept inside the shape.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(kSize, kSize, 1, 32, nullptr);
    HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
    RECT all{0, 0, kSize, kSize};
    // A bitmap created without bits has undefined contents, and the threshold below needs black
    // wherever no ink falls.
    FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HFONT font = CreateFontA(-22, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, kDialogFaceName);
    HGDIOBJ previousFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT cell{0, look.glyphTop, kSize, kSize};
    DrawTextA(dc, look.glyph, -1, &cell, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    std::uint32_t glyph = PixelFromColorRef(look.glyphColour);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            COLORREF ink = GetPixel(dc, x, y);
            // White text on black makes the red channel the ink's coverage, so about half coverage
            // or more takes the glyph colour. This works for a black glyph too, which could not be
            // told from the background if drawn directly.
            if (look.shape(x, y) && GetRValue(ink) > 127) {
                colour->SetPixel(x, y, glyph);
            }
        }
    }
    // The font and bitmap must leave the context before they are deleted.
    SelectObject(dc, previousFont);
    SelectObject(dc, previousBitmap);
    DeleteObject(font);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return CreateIconFromSurfaces(colour, mask, true, POINT{0, 0});
}

IconLook LookOf(UINT iconType) {
    switch (iconType) {
    case MB_ICONHAND:
        return {InCircle, 0xFFD42020u, 0xFF801010u, "X", RGB(255, 255, 255), 4};
    case MB_ICONQUESTION:
        return {InCircle, 0xFFFFFFFFu, 0xFF3050A0u, "?", RGB(32, 64, 176), 4};
    case MB_ICONEXCLAMATION:
        return {InTriangle, 0xFFFFD21Eu, 0xFF806000u, "!", RGB(0, 0, 0), 7};
    // MessageBoxIcon lets only four types through, so this is MB_ICONASTERISK.
    default:
        return {InCircle, 0xFFFFFFFFu, 0xFF3050A0u, "i", RGB(32, 64, 176), 4};
    }
}

} // namespace

HICON MessageBoxIcon(UINT iconType) {
    iconType &= MB_ICONMASK;
    if (iconType != MB_ICONHAND && iconType != MB_ICONQUESTION && iconType != MB_ICONEXCLAMATION &&
        iconType != MB_ICONASTERISK) {
        return nullptr;
    }
    static std::mutex lock;
    static HICON icons[4] = {};
    std::lock_guard<std::mutex> guard(lock);
    // The icon types are 0x10 to 0x40 in steps of 0x10, so 0x10 gives index 0 and 0x40 gives 3.
    // The check above keeps the index in range.
    HICON& icon = icons[(iconType >> 4) - 1];
    if (!icon) {
        icon = DrawIcon(LookOf(iconType));
    }
    return icon;
}
