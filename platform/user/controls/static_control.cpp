/*
 * Paints text, pictures, lines and filled rectangles as the window style asks, and answers the
 * messages that set or query them. StaticProc sends WM_PAINT to PaintNow, which either hands the
 * drawing to the parent or calls PaintStatic; that one finishes simple shapes early and uses
 * PaintPicture or TextFormat for the rest. The image handles and font live in a StaticState
 * attached at WM_NCCREATE, while the text stays with the window and is read at each paint.
 */
#include "platform/gdi/gdi.h"
#include "platform/gdi/text_output.h"
#include "platform/user/controls/client_context.h"
#include "platform/user/controls/control_api.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_common.h"
#include "platform/user/controls/control_painter.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/paint_api.h"

// Static controls show text, a picture or a plain shape. They take no input: without
// SS_NOTIFY they are transparent to the mouse, so a click lands on the window under them.

namespace {

// The handles belong to the caller: SetImage swaps them without destroying the old one. Icon and
// bitmap are kept apart, and the style decides which is drawn.
struct StaticState {
    HFONT font = nullptr;
    HICON icon = nullptr;
    HBITMAP bitmap = nullptr;
};

// Builds the DrawText flags in steps: alignment first, then changes that override its wrapping.
// SS_CENTER with SS_CENTERIMAGE starts as DT_CENTER | DT_WORDBREAK and ends as DT_CENTER |
// DT_SINGLELINE | DT_VCENTER.
UINT TextFormat(DWORD style) {
    UINT format = 0;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER:
        format = DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format = DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
        format = DT_LEFT | DT_SINGLELINE;
        break;
    default:
        format = DT_LEFT | DT_WORDBREAK;
        break;
    }
    if (style & SS_NOPREFIX) {
        format |= DT_NOPREFIX;
    }
    // DT_VCENTER works only together with DT_SINGLELINE, so word wrapping has to go.
    if (style & SS_CENTERIMAGE) {
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    }
    // An ellipsis style also forces one line, but keeps the alignment and vertical centring chosen
    // above.
    switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS:
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_END_ELLIPSIS;
        break;
    case SS_PATHELLIPSIS:
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_PATH_ELLIPSIS;
        break;
    case SS_WORDELLIPSIS:
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_WORD_ELLIPSIS;
        break;
    default:
        break;
    }
    return format;
}

void PaintPicture(HDC dc, const RECT& client, const StaticState& state, DWORD style) {
    if ((style & SS_TYPEMASK) == SS_ICON && state.icon) {
        SIZE size = GetIconSize(state.icon);
        // The client area starts at 0, so its right edge is its width. A 32-pixel icon in 100
        // pixels goes to 34; in 20 pixels it goes to -6 and is cut off on both sides.
        int x = (style & SS_CENTERIMAGE) ? (client.right - size.cx) / 2 : 0;
        int y = (style & SS_CENTERIMAGE) ? (client.bottom - size.cy) / 2 : 0;
        // Zero width and height without DI_DEFAULTSIZE draw the icon at its own size, which is the
        // size the centring used.
        DrawIconEx(dc, x, y, state.icon, 0, 0, 0, nullptr, DI_NORMAL);
    } else if ((style & SS_TYPEMASK) == SS_BITMAP && state.bitmap) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(memory, state.bitmap);
        SIZE size = GetBitmapSize(state.bitmap);
        int x = (style & SS_CENTERIMAGE) ? (client.right - size.cx) / 2 : 0;
        int y = (style & SS_CENTERIMAGE) ? (client.bottom - size.cy) / 2 : 0;
        BitBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
        // A bitmap can be selected into only one context at a time, so it is released here before
        // the context is deleted, leaving its owner free to use it elsewhere.
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
}

void PaintStatic(HWND window, HDC dc, const RECT& client) {
    auto* state = StateOf<StaticState>(window);
    DWORD style = ControlStyle(window);
    DWORD kind = style & SS_TYPEMASK;
    // These shapes use system colours and return before the font and colour steps, so the parent
    // isn't asked for colours.
    switch (kind) {
    case SS_BLACKRECT:
        FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
        return;
    case SS_WHITERECT:
        FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
        return;
    // A dark row with a light row under it looks like a groove; the line takes the top two pixel
    // rows whatever the control's height.
    case SS_ETCHEDHORZ: {
        RECT shadow{0, 0, client.right, 1};
        RECT light{0, 1, client.right, 2};
        FillRect(dc, &shadow, GetSysColorBrush(COLOR_BTNSHADOW));
        FillRect(dc, &light, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
        return;
    }
    default:
        break;
    }
    // Must outlive the text drawing below, which uses the font selected here. A missing state
    // counts as no font.
    ControlFontScope font(window, dc, state ? state->font : nullptr);
    HBRUSH brush = RequestControlColours(window, dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
    if (kind == SS_ICON || kind == SS_BITMAP) {
        // The background is filled first, so a control whose picture isn't set yet shows a plain
        // area.
        FillRect(dc, &client, brush);
        if (state) {
            PaintPicture(dc, client, *state, style);
        }
        return;
    }
    // The colours the parent chose are on the context: draw with them as they are.
    FillRect(dc, &client, brush);
    RECT textRect = client;
    std::string text = ControlText(window);
    UINT format = TextFormat(style);
    if (!IsWindowEnabled(window)) {
        PaintStaticText(dc, textRect, text, format, nullptr, GetSysColor(COLOR_GRAYTEXT), true);
    } else {
        DrawTextA(dc, text.c_str(), -1, &textRect, format);
    }
}

// Describes the control in a DRAWITEMSTRUCT and lets the parent draw it. The record is on the
// stack, so the message has to be sent and not posted: the parent must finish with it before this
// returns.
void OwnerDrawStatic(HWND window, HDC dc, const RECT& client) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_STATIC;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = IsWindowEnabled(window) ? 0 : ODS_DISABLED;
    item.hwndItem = window;
    item.hDC = dc;
    item.rcItem = client;
    SendMessageA(GetParent(window), WM_DRAWITEM, static_cast<WPARAM>(item.CtlID),
                 reinterpret_cast<LPARAM>(&item));
}

void PaintNow(HWND window, ClientContext::Purpose purpose) {
    ClientContext context(window, purpose);
    if (!context.Dc()) {
        return;
    }
    if ((ControlStyle(window) & SS_TYPEMASK) == SS_OWNERDRAW) {
        OwnerDrawStatic(window, context.Dc(), context.Client());
    } else {
        PaintStatic(window, context.Dc(), context.Client());
    }
}

// Returns the handle that was replaced, so the caller can dispose of it. An unknown type changes
// neither handle and returns 0, though the control is still repainted.
LRESULT SetImage(HWND window, WPARAM type, LPARAM image) {
    auto* state = StateOf<StaticState>(window);
    if (!state) {
        return 0;
    }
    LRESULT previous = 0;
    if (type == IMAGE_ICON) {
        previous = reinterpret_cast<LRESULT>(state->icon);
        state->icon = reinterpret_cast<HICON>(image);
    } else if (type == IMAGE_BITMAP) {
        previous = reinterpret_cast<LRESULT>(state->bitmap);
        state->bitmap = reinterpret_cast<HBITMAP>(image);
    }
    InvalidateRect(window, nullptr, TRUE);
    return previous;
}

LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = StateOf<StaticState>(window);
    LRESULT common = 0;
    // During WM_NCCREATE there is no state yet, so the shared handler gets a null font pointer;
    // the state is attached in the switch below.
    if (HandleCommonControlMessage(window, state ? &state->font : nullptr, message, wParam, lParam,
                                   common)) {
        return common;
    }
    switch (message) {
    case WM_NCCREATE:
        AttachState<StaticState>(window);
        break;
    case WM_NCDESTROY:
        DetachState<StaticState>(window);
        break;
    case WM_PAINT:
        PaintNow(window, ClientContext::Purpose::Paint);
        return 0;
    case WM_PRINTCLIENT:
        PaintStatic(window, reinterpret_cast<HDC>(wParam), [&] {
            RECT client;
            GetClientRect(window, &client);
            return client;
        }());
        return 0;
    case WM_SETTEXT: {
        // The default procedure stores the text first, so the repaint reads the new one through
        // ControlText.
        LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    // HTTRANSPARENT passes the hit test on to a window underneath in the same thread. With
    // SS_NOTIFY the control takes the mouse itself and can report clicks to its parent.
    case WM_NCHITTEST:
        return (ControlStyle(window) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
        if (ControlStyle(window) & SS_NOTIFY) {
            NotifyParent(window, STN_CLICKED);
        }
        return 0;
    case WM_LBUTTONDBLCLK:
        if (ControlStyle(window) & SS_NOTIFY) {
            NotifyParent(window, STN_DBLCLK);
        }
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case STM_SETICON:
        // STM_SETICON carries the icon in wParam, where STM_SETIMAGE has the type, so it is moved
        // to the image argument.
        return SetImage(window, IMAGE_ICON, static_cast<LPARAM>(wParam));
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(StateOf<StaticState>(window)->icon);
    case STM_SETIMAGE:
        return SetImage(window, wParam, lParam);
    case STM_GETIMAGE:
        return wParam == IMAGE_ICON
                   ? reinterpret_cast<LRESULT>(StateOf<StaticState>(window)->icon)
                   : reinterpret_cast<LRESULT>(StateOf<StaticState>(window)->bitmap);
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

void RegisterStaticControl() {
    RegisterControlClass(kStaticClass, StaticProc, LoadCursorA(nullptr, IDC_ARROW));
}
