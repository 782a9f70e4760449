/*
 * Runs a button window through one window procedure and a ButtonState kept behind the window from
 * WM_NCCREATE to WM_NCDESTROY. ButtonProc offers messages to the shared handler first, then to the
 * mouse, key, focus or BM_ handlers, which change the state and invalidate the window rather than
 * draw. Mouse, space and BM_CLICK all end in Click, so check marks and BN_CLICKED are handled in
 * one place. PaintButton later turns state, style and text into a ButtonLook for the painter, or
 * asks the parent to draw an owner-drawn button.
 */
#include "platform/gdi/gdi.h"
#include "platform/user/controls/client_context.h"
#include "platform/user/controls/control_api.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_common.h"
#include "platform/user/controls/control_painter.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/paint_api.h"

// Push buttons, check boxes and group boxes. The press follows this table; a click is a
// release while pressed, and only a click notifies BN_CLICKED (and flips an automatic check
// box):
//
//   state      left down       move (captured)      left up                space down/up
//   idle       pressed, focus  -                    -                      pressed / -
//   pressed    -               outside: released    click, idle            - / click, idle
//   released   -               inside: pressed      idle (no click)        -
//
// Group boxes take no input at all: they are transparent to the mouse and never focused.

namespace {

// One per window. The font handle is only remembered for painting and is not deleted along with
// the state.
struct ButtonState {
    HFONT font = nullptr;
    bool pressed = false;
    bool tracking = false; // the mouse holds the capture for a press
    // Space went down here and its release will click; losing the focus clears this.
    bool spacePress = false;
    bool focused = false;
    WPARAM check = BST_UNCHECKED;
};

DWORD Kind(HWND window) {
    return ControlStyle(window) & BS_TYPEMASK;
}

bool IsCheckKind(DWORD kind) {
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
           kind == BS_AUTO3STATE || kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
}

// The high word matters because an answer of 0 means no default, yet its low word would match a
// control with id 0. MAKELRESULT(1, DC_HASDEFID) picks the control with id 1.
bool IsParentDefault(HWND window) {
    LRESULT answer = SendMessageA(GetParent(window), DM_GETDEFID, 0, 0);
    return HIWORD(static_cast<DWORD>(answer)) == DC_HASDEFID &&
           LOWORD(static_cast<DWORD>(answer)) == static_cast<WORD>(GetDlgCtrlID(window));
}

void OwnerDraw(HWND window, const ButtonState& state, HDC dc, const RECT& client) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
    item.itemAction = ODA_DRAWENTIRE;
    // The flags combine: a pressed, focused, enabled default button sends 0x0001 | 0x0010 | 0x0020
    // = 0x0031.
    item.itemState = (state.pressed ? ODS_SELECTED : 0) | (state.focused ? ODS_FOCUS : 0) |
                     (IsWindowEnabled(window) ? 0 : ODS_DISABLED) |
                     (IsParentDefault(window) ? ODS_DEFAULT : 0);
    item.hwndItem = window;
    item.hDC = dc;
    item.rcItem = client;
    SendMessageA(GetParent(window), WM_DRAWITEM, static_cast<WPARAM>(item.CtlID),
                 reinterpret_cast<LPARAM>(&item));
}

void PaintButton(HWND window, HDC dc, const RECT& client) {
    auto* state = StateOf<ButtonState>(window);
    if (!state) {
        return;
    }
    DWORD kind = Kind(window);
    // This leaves before the font scope, so the button's own font is not selected for the parent's
    // drawing.
    if (kind == BS_OWNERDRAW) {
        OwnerDraw(window, *state, dc, client);
        return;
    }
    ControlFontScope font(window, dc, state->font);
    ButtonLook look;
    look.pressed = state->pressed;
    look.focused = state->focused;
    look.disabled = !IsWindowEnabled(window);
    look.checked = state->check == BST_CHECKED;
    look.isDefault = kind == BS_DEFPUSHBUTTON;
    look.showPrefix = ShowsPrefixes(window);
    std::string text = ControlText(window);
    if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON) {
        // The returned brush is not used: PaintPushButton takes its face and text colours from the
        // system, whatever the parent answers.
        RequestControlColours(window, dc, WM_CTLCOLORBTN, COLOR_BTNFACE);
        PaintPushButton(dc, client, text, look);
        return;
    }
    // The request must come before the GetTextColor calls below, which pick up any text colour the
    // parent set on the context.
    HBRUSH brush = RequestControlColours(window, dc, WM_CTLCOLORSTATIC, COLOR_BTNFACE);
    // A transparent control leaves its background to whatever its parent painted.
    if (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TRANSPARENT) {
        brush = nullptr;
    }
    if (kind == BS_GROUPBOX) {
        PaintGroupBox(dc, client, text, look.disabled, brush, GetTextColor(dc));
    } else {
        PaintCheckBox(dc, client, text, look, brush, GetTextColor(dc));
    }
}

void PaintNow(HWND window, ClientContext::Purpose purpose) {
    ClientContext context(window, purpose);
    if (context.Dc()) {
        PaintButton(window, context.Dc(), context.Client());
    }
}

// Changes show at the next paint, which comes as soon as the queue is idle.
void Show(HWND window) {
    InvalidateRect(window, nullptr, FALSE);
}

void SetPressed(HWND window, ButtonState& state, bool pressed) {
    // Each mouse move of a drag ends up here, so only a real change invalidates the window.
    if (state.pressed != pressed) {
        state.pressed = pressed;
        Show(window);
    }
}

// The check changes before the parent hears of it, so a BN_CLICKED handler that sends BM_GETCHECK
// reads the new value. Kinds without automatic behaviour keep their check until BM_SETCHECK. The
// notification stays last because the parent may destroy the window while handling it.
void Click(HWND window) {
    DWORD kind = Kind(window);
    auto* state = StateOf<ButtonState>(window);
    if (state && kind == BS_AUTOCHECKBOX) {
        state->check = state->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        Show(window);
    } else if (state && kind == BS_AUTORADIOBUTTON) {
        state->check = BST_CHECKED;
        Show(window);
    }
    NotifyParent(window, BN_CLICKED);
}

bool InsideClient(HWND window, LPARAM lParam) {
    RECT client;
    GetClientRect(window, &client);
    // During capture the pointer can be left of or above the window, so the coordinates are read
    // as signed: a low word of 0xFFFB is x = -5. PtInRect excludes the right and bottom edges, so
    // in a client 75 wide x = 74 is inside and 75 is not.
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&client, point) != FALSE;
}

LRESULT OnMouse(HWND window, ButtonState& state, UINT message, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    // The class asks for double clicks, so the second of two quick presses arrives as
    // WM_LBUTTONDBLCLK and must start a press like the first.
    case WM_LBUTTONDBLCLK:
        if (GetFocus() != window) {
            SetFocus(window);
        }
        SetCapture(window);
        state.tracking = true;
        SetPressed(window, state, true);
        break;
    case WM_MOUSEMOVE:
        if (state.tracking) {
            SetPressed(window, state, InsideClient(window, lParam));
        }
        break;
    case WM_LBUTTONUP:
        if (state.tracking) {
            // A drag that ended outside has already cleared pressed, so this saved value decides
            // whether the release is a click. Tracking is cleared before ReleaseCapture so that
            // the resulting WM_CAPTURECHANGED is not taken for a capture lost mid-press.
            bool wasPressed = state.pressed;
            state.tracking = false;
            ReleaseCapture();
            SetPressed(window, state, false);
            if (wasPressed && IsWindow(window)) {
                Click(window);
            }
        }
        break;
    case WM_CAPTURECHANGED:
        // Another window took the capture: the press ends without a click.
        if (state.tracking) {
            state.tracking = false;
            SetPressed(window, state, false);
        }
        break;
    default:
        break;
    }
    return 0;
}

LRESULT OnKey(HWND window, ButtonState& state, UINT message, WPARAM key) {
    if (key != VK_SPACE) {
        return DefWindowProcA(window, message, key, 0);
    }
    // Key repeat only sets the same values again, so a held space clicks once, on release. Space
    // during a mouse press never sets spacePress, and its release then does nothing.
    if (message == WM_KEYDOWN && !state.tracking) {
        state.spacePress = true;
        SetPressed(window, state, true);
    } else if (message == WM_KEYUP && state.spacePress) {
        state.spacePress = false;
        SetPressed(window, state, false);
        Click(window);
    }
    return 0;
}

LRESULT OnFocus(HWND window, ButtonState& state, bool gained) {
    state.focused = gained;
    if (!gained) {
        state.spacePress = false;
        // Losing the focus cancels a space press, but a mouse press lives on because the capture,
        // not the focus, governs it. Show below repaints in either case, so pressed is set
        // directly.
        if (!state.tracking) {
            state.pressed = false;
        }
    }
    Show(window);
    NotifyParent(window, gained ? BN_SETFOCUS : BN_KILLFOCUS);
    return 0;
}

LRESULT DialogCode(HWND window) {
    DWORD kind = Kind(window);
    switch (kind) {
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_OWNERDRAW:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    default:
        return DLGC_BUTTON;
    }
}

LRESULT OnButtonMessage(HWND window, ButtonState& state, UINT message, WPARAM wParam,
                        LPARAM lParam) {
    switch (message) {
    case BM_GETCHECK:
        return static_cast<LRESULT>(state.check);
    case BM_SETCHECK:
        // Kinds without a check mark ignore the message.
        if (IsCheckKind(Kind(window)) && state.check != wParam) {
            state.check = wParam;
            Show(window);
        }
        return 0;
    case BM_GETSTATE:
        // Checked, pressed and focused together give 1 | 4 | 8 = 13.
        return static_cast<LRESULT>(state.check) | (state.pressed ? BST_PUSHED : 0) |
               (state.focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
        // Changes the look only: no click follows and the parent is not notified.
        SetPressed(window, state, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        // Only the type bits are replaced, so visibility, the disabled bit and the other styles
        // survive a switch between plain and default button.
        DWORD style =
            (ControlStyle(window) & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
        SetWindowLongPtrA(window, GWL_STYLE, static_cast<LONG_PTR>(style));
        if (LOWORD(static_cast<DWORD>(lParam))) {
            Show(window);
        }
        return 0;
    }
    case BM_CLICK:
        // Clicks at once, without passing through the pressed look.
        if (IsWindowEnabled(window)) {
            Click(window);
        }
        return 0;
    default:
        return 0;
    }
}

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        AttachState<ButtonState>(window);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    auto* state = StateOf<ButtonState>(window);
    // Messages sent before WM_NCCREATE, or after WM_NCDESTROY has cleared the slot, find no state
    // and get default handling.
    if (!state) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    LRESULT common = 0;
    if (HandleCommonControlMessage(window, &state->font, message, wParam, lParam, common)) {
        return common;
    }
    switch (message) {
    case WM_NCDESTROY:
        DetachState<ButtonState>(window);
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_PAINT:
        PaintNow(window, ClientContext::Purpose::Paint);
        return 0;
    case WM_PRINTCLIENT: {
        RECT client;
        GetClientRect(window, &client);
        // The caller supplies the context, so there is no BeginPaint and the whole client area is
        // drawn.
        PaintButton(window, reinterpret_cast<HDC>(wParam), client);
        return 0;
    }
    case WM_NCHITTEST:
        return Kind(window) == BS_GROUPBOX ? HTTRANSPARENT : HTCLIENT;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_CAPTURECHANGED:
        return OnMouse(window, *state, message, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP:
        return OnKey(window, *state, message, wParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return OnFocus(window, *state, message == WM_SETFOCUS);
    case WM_GETDLGCODE:
        return DialogCode(window);
    case WM_SETTEXT: {
        // The default procedure stores the new text first; the repaint then reads it back through
        // ControlText.
        LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    default:
        break;
    }
    if (message >= BM_GETCHECK && message <= BM_CLICK) {
        return OnButtonMessage(window, *state, message, wParam, lParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

void RegisterButtonControl() {
    RegisterControlClass(kButtonClass, ButtonProc, LoadCursorA(nullptr, IDC_ARROW));
}
