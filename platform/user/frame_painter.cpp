/*
 * PaintFrame draws a window's frame from the outside in: border, caption, menu bar, then the
 * sunken edges around the client area. ComputeFrame supplies the layout, in which an empty icon or
 * button rectangle means that part is not drawn. PaintBorder returns what is left inside the
 * border, and PaintFrame moves its top below the caption and menu bar before PaintEdges uses it.
 * The active or inactive colours follow the window's activeFrame.
 */
#include "platform/gdi/gdi.h"
#include "platform/gdi/stock_fonts.h"
#include "platform/gdi/text_output.h"
#include "platform/user/frame_menu_hooks.h"
#include "platform/user/nonclient.h"
#include "platform/user/paint_internal.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_styles.h"

#include <memory>

// The frame in the XP-era light scheme's colours: raised 3-D borders, a caption filled with
// the (in)active caption colour graded towards its gradient colour, the small icon, the title
// in bold, and raised minimise and close buttons with black glyphs.

namespace {

// Fills a rectangle whose right and bottom are excluded, so a one-pixel line needs x2 = x1 + 1 or
// y2 = y1 + 1. System colour brushes belong to the system and are not deleted here.
void Line(HDC dc, int x1, int y1, int x2, int y2, int colourIndex) {
    RECT rect{x1, y1, x2, y2};
    FillRect(dc, &rect, GetSysColorBrush(colourIndex));
}

// Top-left in `light`, bottom-right in `dark`, one pixel wide, inside `rect`.
void Bevel(HDC dc, const RECT& rect, int light, int dark) {
    // The light lines stop one pixel short, so the dark ones own the top-right and bottom-left
    // corners. In a 10 x 10 rectangle the top line covers columns 0 to 8 and the dark right column
    // covers rows 0 to 9.
    Line(dc, rect.left, rect.top, rect.right - 1, rect.top + 1, light);
    Line(dc, rect.left, rect.top, rect.left + 1, rect.bottom - 1, light);
    Line(dc, rect.left, rect.bottom - 1, rect.right, rect.bottom, dark);
    Line(dc, rect.right - 1, rect.top, rect.right, rect.bottom, dark);
}

RECT Shrunk(RECT rect, int by) {
    return RECT{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

// Returns the rectangle inside the border. Width 1 is a single flat line; width 3 or more is two
// bevel rings and border - 2 flat rings, so 4 gives two of each. Width 0 draws nothing and returns
// the rectangle unchanged.
RECT PaintBorder(const Window& window, HDC dc, RECT rect, int border) {
    if (border == 1) {
        FrameRect(dc, &rect, GetSysColorBrush(COLOR_WINDOWFRAME));
        return Shrunk(rect, 1);
    }
    if (border >= 3) {
        Bevel(dc, rect, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
        rect = Shrunk(rect, 1);
        Bevel(dc, rect, COLOR_3DHILIGHT, COLOR_3DSHADOW);
        rect = Shrunk(rect, 1);
        // Only a sizing border shows activation; other thick borders use the plain face colour.
        int face = (window.style & WS_THICKFRAME)
                       ? (window.activeFrame ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                       : COLOR_3DFACE;
        for (int i = 2; i < border; ++i) {
            FrameRect(dc, &rect, GetSysColorBrush(face));
            rect = Shrunk(rect, 1);
        }
    }
    return rect;
}

// Dark goes top-left and light bottom-right, the reverse of PaintBorder, which makes the client
// area look sunken. A client edge takes two pixels, and a static edge on the same window is drawn
// inside it.
void PaintEdges(const Window& window, HDC dc, RECT inner) {
    if (window.exStyle & WS_EX_CLIENTEDGE) {
        Bevel(dc, inner, COLOR_3DSHADOW, COLOR_3DHILIGHT);
        inner = Shrunk(inner, 1);
        Bevel(dc, inner, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
        inner = Shrunk(inner, 1);
    }
    if (window.exStyle & WS_EX_STATICEDGE) {
        Bevel(dc, inner, COLOR_3DSHADOW, COLOR_3DHILIGHT);
    }
}

void PaintCaptionBackground(const Window& window, HDC dc, const RECT& caption) {
    COLORREF from = GetSysColor(window.activeFrame ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    COLORREF to = GetSysColor(window.activeFrame ? COLOR_GRADIENTACTIVECAPTION
                                                 : COLOR_GRADIENTINACTIVECAPTION);
    int width = RectWidth(caption);
    for (int x = 0; x < width; ++x) {
        auto mix = [&](int a, int b) {
            // Dividing by width - 1 makes the last column reach the end colour exactly: from 0 to
            // 200 over 101 columns, column 50 gets 100. The max avoids a division by zero when the
            // caption is one pixel wide.
            return static_cast<BYTE>(a + (b - a) * x / std::max(width - 1, 1));
        };
        HBRUSH brush = CreateSolidBrush(RGB(mix(GetRValue(from), GetRValue(to)),
                                            mix(GetGValue(from), GetGValue(to)),
                                            mix(GetBValue(from), GetBValue(to))));
        RECT column{caption.left + x, caption.top, caption.left + x + 1, caption.bottom};
        FillRect(dc, &column, brush);
        // There is one brush per column, so keeping them would leak a caption's width of GDI
        // objects on each paint.
        DeleteObject(brush);
    }
}

void PaintCaptionButton(HDC dc, const RECT& button, bool close) {
    FillRect(dc, &button, GetSysColorBrush(COLOR_3DFACE));
    Bevel(dc, button, COLOR_3DHILIGHT, COLOR_3DDKSHADOW);
    Bevel(dc, Shrunk(button, 1), COLOR_3DLIGHT, COLOR_3DSHADOW);
    int width = RectWidth(button);
    int height = RectHeight(button);
    // The glyph scales with the button's shorter side: a 16 x 14 button gives 6, hence a cross of
    // eight rows (i from -4 to 3) or a bar seven pixels wide and two high.
    int glyph = std::min(width, height) / 2 - 1;
    int cx = button.left + width / 2;
    int cy = button.top + height / 2;
    if (close) {
        for (int i = -glyph / 2 - 1; i <= glyph / 2; ++i) {
            // Each row is two pixels wide and shifts by one from the next, so the strokes of the
            // cross have no gaps.
            Line(dc, cx + i - 1, cy + i, cx + i + 1, cy + i + 1, COLOR_BTNTEXT);
            Line(dc, cx - i - 1, cy + i, cx - i + 1, cy + i + 1, COLOR_BTNTEXT);
        }
    } else {
        Line(dc, cx - glyph / 2 - 1, cy + glyph / 2 - 1, cx + glyph / 2, cy + glyph / 2 + 1,
             COLOR_BTNTEXT);
    }
}

void PaintCaptionText(const Window& window, HDC dc, RECT area) {
    if (window.text.empty()) {
        return;
    }
    LOGFONTA logFont = StockLogFont(DEFAULT_GUI_FONT);
    logFont.lfWeight = FW_BOLD;
    HFONT font = CreateFontIndirectA(&logFont);
    HGDIOBJ previous = SelectObject(dc, font);
    // The gradient is already painted and must show through behind the letters.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc,
                 GetSysColor(window.activeFrame ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    // DT_NOPREFIX keeps an ampersand in a title as a character instead of turning it into an
    // underline.
    DrawTextA(dc, window.text.c_str(), -1, &area,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    SelectObject(dc, previous);
    DeleteObject(font);
}

void PaintCaption(const Window& window, HDC dc, const FrameLayout& frame) {
    PaintCaptionBackground(window, dc, frame.caption);
    int textLeft = frame.caption.left + 4;
    // The window's own icons come before its class's, the small one first.
    HICON icon = window.smallIcon ? window.smallIcon
                                  : (window.bigIcon ? window.bigIcon : window.windowClass->icon);
    if (frame.iconButton.right > frame.iconButton.left) {
        if (icon != nullptr) {
            DrawIconEx(dc, frame.iconButton.left, frame.iconButton.top, icon,
                       RectWidth(frame.iconButton), RectHeight(frame.iconButton), 0, nullptr,
                       DI_NORMAL);
        }
        // The text moves right whenever the layout has an icon place, even if there is no icon to
        // draw in it.
        textLeft = frame.iconButton.right + 3;
    }
    int textRight = frame.caption.right - 2;
    if (frame.minimizeButton.right > frame.minimizeButton.left) {
        PaintCaptionButton(dc, frame.minimizeButton, false);
        textRight = frame.minimizeButton.left - 2;
    }
    if (frame.closeButton.right > frame.closeButton.left) {
        PaintCaptionButton(dc, frame.closeButton, true);
        // The minimum keeps the limit set by the minimise button when that one lies further left;
        // without it, the close button sets the limit.
        textRight = std::min(textRight, static_cast<int>(frame.closeButton.left) - 2);
    }
    PaintCaptionText(window, dc,
                     RECT{textLeft, frame.caption.top, textRight, frame.caption.bottom});
}

} // namespace

void PaintFrame(const Window& window, HDC dc) {
    RECT rect = WindowLocalRect(window);
    FrameLayout frame = ComputeFrame(window, window.windowRect);
    RECT inner = PaintBorder(window, dc, rect, frame.border);
    if (frame.captionHeight > 0) {
        PaintCaption(window, dc, frame);
    }
    if (frame.menuHeight > 0) {
        // The strip is filled first because the hook draws only the items.
        FillRect(dc, &frame.menuBar, GetSysColorBrush(COLOR_MENU));
        if (auto paint = GetFrameMenuHooks().paintMenuBar) {
            paint(window.handle, dc, frame.menuBar);
        }
    }
    // Without this shift the edges would be drawn around the caption and menu bar as well.
    inner.top += frame.captionHeight + frame.menuHeight;
    PaintEdges(window, dc, inner);
}
