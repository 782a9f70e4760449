/*
 * Turns a dialog description into a live window, with CreateDialogIndirectParamA running the steps
 * in order. The font comes first because its base units scale every template rectangle; then the
 * hidden window is made and sized, and the controls are added. Only then is the caller's procedure
 * installed and sent WM_INITDIALOG, so it finds its controls in place. The focus is settled and
 * the dialog shown last. DialogState keeps the base units, and MapDialogRect later converts with
 * the same ones.
 */
#include "platform/gdi/gdi.h"
#include "platform/gdi/stock_fonts.h"
#include "platform/gdi/text_output.h"
#include "platform/user/dialogs/dialog_api.h"
#include "platform/user/dialogs/dialog_state.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/paint_api.h"
#include "platform/user/position_api.h"
#include "platform/user/window_api.h"

// Building a dialog from its description: the font and its base units, the window sized so
// that its client area is the template's size, the controls at their converted rectangles.

namespace {

// Reports through `owned` whether the font must be deleted later. The stock system font must not
// be; it is used when the template names no font, gives size 0, or the font cannot be created.
HFONT DialogFont(const DialogDesc& dialog, bool* owned) {
    *owned = false;
    if ((dialog.style & DS_SETFONT) && dialog.font.pointSize != 0) {
        LOGFONTA logFont = DialogLogFont(dialog.font.face, dialog.font.pointSize,
                                         dialog.font.weight, dialog.font.italic);
        if (HFONT font = CreateFontIndirectA(&logFont)) {
            *owned = true;
            return font;
        }
    }
    return reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

RECT ToPixels(SIZE units, int x, int y, int cx, int cy) {
    RECT rect{MulDivUnits(x, units.cx, 4), MulDivUnits(y, units.cy, 8), 0, 0};
    // The width is converted by itself and added to the rounded left edge, so equal controls stay
    // equally wide wherever they start. With a base width of 7, x 1 and cx 50 give left 2 and
    // width 88; converting the right edge 51 directly would give 89 and a width of 87.
    rect.right = rect.left + MulDivUnits(cx, units.cx, 4);
    rect.bottom = rect.top + MulDivUnits(cy, units.cy, 8);
    return rect;
}

// Where the dialog goes on the screen: centred (DS_CENTER, or on the owner when asked for
// by a zero position), else its template position from the owner's client corner.
POINT PlaceDialog(const DialogDesc& dialog, HWND owner, const RECT& client, SIZE windowSize) {
    POINT origin{client.left, client.top};
    if (dialog.style & DS_CENTER) {
        SIZE screen = ScreenSize();
        RECT area{0, 0, screen.cx, screen.cy};
        // Centring uses the owner's whole window rectangle. Without an owner, or with DS_ABSALIGN,
        // the area remains the full screen.
        if (owner && !(dialog.style & DS_ABSALIGN)) {
            GetWindowRect(owner, &area);
        }
        origin.x = area.left + (area.right - area.left - windowSize.cx) / 2;
        origin.y = area.top + (area.bottom - area.top - windowSize.cy) / 2;
        // Keeps the top left corner reachable. A dialog 300 wide over an owner spanning 0 to 200
        // would start at -50 and is moved to 0.
        origin.x = std::max<LONG>(0, origin.x);
        origin.y = std::max<LONG>(0, origin.y);
        return origin;
    }
    if (owner && !(dialog.style & DS_ABSALIGN)) {
        ClientToScreen(owner, &origin);
    }
    return origin;
}

HWND MakeDialogWindow(HINSTANCE instance, const DialogDesc& dialog, HWND owner, HFONT font,
                      SIZE units) {
    DWORD exStyle = dialog.exStyle | ((dialog.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0) |
                    ((dialog.style & DS_SYSMODAL) ? WS_EX_TOPMOST : 0);
    // WS_VISIBLE is held back so the dialog does not appear half built; CreateDialogIndirectParamA
    // shows it after WM_INITDIALOG.
    DWORD style = dialog.style & ~WS_VISIBLE;
    RECT client = ToPixels(units, dialog.x, dialog.y, dialog.cx, dialog.cy);
    // The template's client size serves as a provisional window size. The frame can be measured
    // only on an existing window, so the final size and place are set below.
    HWND window =
        CreateWindowExA(exStyle, kDialogClass, dialog.caption.c_str(), style, client.left,
                        client.top, client.right - client.left, client.bottom - client.top, owner,
                        dialog.menu, instance, nullptr);
    if (!window) {
        return nullptr;
    }
    DialogState* state = DialogStateOf(window);
    state->baseUnits = units;
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SIZE size =
        WindowSizeForClient(window, SIZE{client.right - client.left, client.bottom - client.top});
    POINT place = PlaceDialog(dialog, owner, client, size);
    SetWindowPos(window, nullptr, place.x, place.y, size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return window;
}

// Stops at the first control that cannot be made. Those already created are children of the dialog
// and go when the caller destroys it.
bool MakeItems(HWND dialog, HINSTANCE instance, const DialogDesc& desc, HFONT font, SIZE units) {
    for (const DialogItemDesc& item : desc.items) {
        RECT rect = ToPixels(units, item.x, item.y, item.cx, item.cy);
        HWND control = CreateWindowExA(
            item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(), item.text.c_str(),
            item.style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
            rect.bottom - rect.top, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)),
            instance, nullptr);
        if (!control) {
            return false;
        }
        KeepTemplateOrder(control);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    return true;
}

// Asks the children in Z order, which is template order by now, and takes the first that calls
// itself a default push button. 0 means there is none.
int TemplateDefaultId(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (SendMessageA(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
            return GetDlgCtrlID(child);
        }
    }
    return 0;
}

} // namespace

void BringForwardIfAsked(HWND dialog) {
    DialogState* state = DialogStateOf(dialog);
    if (state && state->setForeground) {
        SetForegroundWindow(dialog);
    }
}

SIZE WindowSizeForClient(HWND window, SIZE client) {
    // Measured on a window large enough for any frame: a window smaller than its frame has
    // an empty client area, which would hide the frame's size.
    constexpr int kRoomy = 200;
    SetWindowPos(window, nullptr, 0, 0, client.cx + kRoomy, client.cy + kRoomy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT outer;
    RECT inner;
    GetWindowRect(window, &outer);
    GetClientRect(window, &inner);
    // The frame is the outer size less the inner, added to the wanted client size. For a client of
    // 300 by 200 the window is set to 500 by 400; if its client area is then 494 by 371, the
    // result is 306 by 229. The window is left at the large size, so the caller must apply the
    // result.
    return SIZE{client.cx + (outer.right - outer.left) - inner.right,
                client.cy + (outer.bottom - outer.top) - inner.bottom};
}

void KeepTemplateOrder(HWND control) {
    // New windows go on top; the controls' Z order is their template order, first on top,
    // because Tab and the mnemonics walk the children in that order.
    SetWindowPos(control, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

int MulDivUnits(int value, int units, int divisor) {
    // Rounded to the nearest pixel, as dialog units are converted everywhere.
    long long product = static_cast<long long>(value) * units;
    // Integer division cuts toward zero, so half the divisor is added to a positive product and
    // subtracted from a negative one. 50 * 7 / 4 gives 352 / 4 = 88, and -3 * 7 / 4 gives -23 / 4
    // = -5. The product is widened first so it cannot overflow an int.
    long long half = divisor / 2;
    return static_cast<int>(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

SIZE DialogBaseUnitsOf(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    // The average width of the Latin letters, and the font's full height.
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent{0, 0};
    GetTextExtentPoint32A(dc, kLetters, 52, &extent);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    // The font is deselected before the DC goes, leaving the caller's font free to be deleted.
    SelectObject(dc, previous);
    DeleteDC(dc);
    // Averages 52 letters to the nearest pixel: an extent of 358 gives 13, then 14 / 2 = 7, where
    // plain division by 52 would give 6.
    return SIZE{(extent.cx / 26 + 1) / 2, metrics.tmHeight};
}

LONG GetDialogBaseUnits() {
    SIZE units = DialogBaseUnitsOf(reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    return MAKELONG(static_cast<WORD>(units.cx), static_cast<WORD>(units.cy));
}

// All four edges are scaled as coordinates, so a rectangle of 0, 0, 4, 8 comes back with the base
// units as its right and bottom. A window without dialog state is refused.
BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    DialogState* state = DialogStateOf(dialog);
    if (!state || !rect) {
        return FALSE;
    }
    *rect = RECT{MulDivUnits(rect->left, state->baseUnits.cx, 4),
                 MulDivUnits(rect->top, state->baseUnits.cy, 8),
                 MulDivUnits(rect->right, state->baseUnits.cx, 4),
                 MulDivUnits(rect->bottom, state->baseUnits.cy, 8)};
    return TRUE;
}

HWND CreateDialogIndirectParamA(HINSTANCE instance, const DialogDesc& dialog, HWND owner,
                                DLGPROC procedure, LPARAM init) {
    RegisterStandardControls();
    RegisterDialogClass();
    bool ownsFont = false;
    HFONT font = DialogFont(dialog, &ownsFont);
    SIZE units = DialogBaseUnitsOf(font);
    HWND window = MakeDialogWindow(instance, dialog, owner, font, units);
    if (!window) {
        // No dialog state has taken charge of the font yet, so a created one must be deleted here.
        // Once `ownsFont` is stored in the state, the later failure path only destroys the window.
        if (ownsFont) {
            DeleteObject(font);
        }
        return nullptr;
    }
    DialogState* state = DialogStateOf(window);
    state->ownsFont = ownsFont;
    if (!MakeItems(window, instance, dialog, font, units)) {
        DestroyWindow(window);
        return nullptr;
    }
    state->defaultId = TemplateDefaultId(window);
    state->setForeground = (dialog.style & DS_SETFOREGROUND) != 0;
    SetWindowLongPtrA(window, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
    HWND first = GetNextDlgTabItem(window, nullptr, FALSE);
    LRESULT focusFirst = SendMessageA(window, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), init);
    // The procedure may destroy the dialog while handling WM_INITDIALOG. This check must come
    // before `state` is used again.
    if (!IsWindow(window)) {
        return nullptr;
    }
    // A zero answer means the procedure has placed the focus itself. The control is checked again
    // because the procedure may have destroyed it.
    if (focusFirst && first && IsWindow(first)) {
        FocusItem(window, first);
    }
    if (HWND focus = FocusedItem(window)) {
        state->savedFocus = focus;
    } else {
        // The procedure may have made the controls itself (a message box does).
        state->savedFocus = first ? first : GetNextDlgTabItem(window, nullptr, FALSE);
    }
    // The description is tested, not the window, whose style was stripped of WS_VISIBLE.
    // UpdateWindow paints at once instead of waiting for the message queue.
    if (dialog.style & WS_VISIBLE) {
        ShowWindow(window, SW_SHOWNORMAL);
        BringForwardIfAsked(window);
        UpdateWindow(window);
    }
    return window;
}
