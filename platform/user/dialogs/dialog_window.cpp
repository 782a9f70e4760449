/*
 * Runs the dialog window class. DialogWindowProc offers each message to the dialog's own procedure
 * first and passes what that leaves to DefDlgProcA, which supplies colours, focus handling, the
 * default button and closing. Both share a DialogState held in the window's extra bytes, created
 * at WM_NCCREATE and freed at WM_NCDESTROY. The focus and default-button helpers here also serve
 * the dialog keyboard code.
 */
#include "platform/gdi/gdi.h"
#include "platform/gdi/text_output.h"
#include "platform/user/dialogs/dialog_api.h"
#include "platform/user/dialogs/dialog_state.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/position_api.h"
#include "platform/user/window_api.h"

#include <mutex>

// The dialog window's procedure and the dialog manager's default handling.

namespace {

// Messages whose result a dialog procedure returns directly instead of in DWLP_MSGRESULT.
bool ReturnsDirectly(UINT message) {
    return message == WM_INITDIALOG || message == WM_QUERYDRAGICON ||
           (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

LRESULT DialogWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // The state must exist before later creation messages need it. DefDlgProcA deletes it, so
        // the dialog procedure must not keep WM_NCDESTROY from getting there.
        SetWindowLongPtrA(dialog, kDialogStateIndex, reinterpret_cast<LONG_PTR>(new DialogState()));
    }
    auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
    if (procedure && message != WM_NCDESTROY) {
        // Cleared first, so a procedure that handles a message without setting a result returns 0
        // and not the value left by an earlier message.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
        INT_PTR handled = procedure(dialog, message, wParam, lParam);
        if (ReturnsDirectly(message)) {
            // For the colour and icon queries zero means no answer, and the default handling
            // follows. For WM_INITDIALOG zero is itself the answer and must reach the sender.
            if (handled || message == WM_INITDIALOG) {
                return handled;
            }
        } else if (handled) {
            return GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
        }
    }
    if (message == WM_NCDESTROY && procedure) {
        // The procedure gets its last message while the state is still alive. Its result is
        // ignored, because the default handling has to run and free that state.
        procedure(dialog, message, wParam, lParam);
    }
    return DefDlgProcA(dialog, message, wParam, lParam);
}

HBRUSH DialogBrush(HWND dialog, HDC dc) {
    // Asking the dialog through a message lets its own procedure choose the brush; a zero answer
    // falls back to the button face colour.
    LRESULT answer = SendMessageA(dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                                  reinterpret_cast<LPARAM>(dialog));
    return answer ? reinterpret_cast<HBRUSH>(answer) : GetSysColorBrush(COLOR_BTNFACE);
}

LRESULT EraseBackground(HWND dialog, HDC dc) {
    RECT client;
    GetClientRect(dialog, &client);
    FillRect(dc, &client, DialogBrush(dialog, dc));
    // Nonzero tells the sender that the background has been erased.
    return 1;
}

LRESULT DefaultId(HWND dialog) {
    DialogState* state = DialogStateOf(dialog);
    if (state && state->defaultId != 0) {
        // The id sits in the low word and the DC_HASDEFID mark in the high word, so a reply of 0
        // clearly means there is no default. The buttons are searched only when no id is recorded.
        return MAKELONG(static_cast<WORD>(state->defaultId), DC_HASDEFID);
    }
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (SendMessageA(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
            return MAKELONG(static_cast<WORD>(GetDlgCtrlID(child)), DC_HASDEFID);
        }
    }
    return 0;
}

// Moves the default look from the old default push button to the button with `id`.
void SetDefaultId(HWND dialog, int id) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        LRESULT code = SendMessageA(child, WM_GETDLGCODE, 0, 0);
        if ((code & DLGC_DEFPUSHBUTTON) && GetDlgCtrlID(child) != id) {
            // The old default loses its look wherever it sits among the children, so the loop
            // visits every child and does not stop at the first match.
            SendMessageA(child, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        } else if ((code & DLGC_UNDEFPUSHBUTTON) && GetDlgCtrlID(child) == id &&
                   (GetWindowLongPtrA(child, GWL_STYLE) & BS_TYPEMASK) == BS_PUSHBUTTON) {
            SendMessageA(child, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        }
    }
}

LRESULT OnActivate(HWND dialog, DialogState& state, WPARAM wParam) {
    if (LOWORD(static_cast<DWORD>(wParam)) == WA_INACTIVE) {
        HWND focus = FocusedItem(dialog);
        // When no control has the focus at deactivation, the previously saved one is kept.
        if (focus) {
            state.savedFocus = focus;
        }
        return 0;
    }
    HWND target =
        state.savedFocus && IsWindow(state.savedFocus) && IsChild(dialog, state.savedFocus)
            ? state.savedFocus
            : GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (target) {
        FocusItem(dialog, target);
    } else {
        SetFocus(dialog);
    }
    return 0;
}

LRESULT OnClose(HWND dialog) {
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    // A disabled Cancel button blocks closing too. The command is posted, so it is handled after
    // WM_CLOSE has returned.
    if (!cancel || IsWindowEnabled(cancel)) {
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(cancel));
    }
    return 0;
}

} // namespace

DialogState* DialogStateOf(HWND dialog) {
    return reinterpret_cast<DialogState*>(GetWindowLongPtrA(dialog, kDialogStateIndex));
}

void RegisterDialogClass() {
    // Dialogs may ask for the class repeatedly, even from several threads; the flag lets the
    // registration run once.
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSA windowClass{};
        windowClass.style = CS_SAVEBITS | CS_DBLCLKS | CS_GLOBALCLASS;
        windowClass.lpfnWndProc = DialogWindowProc;
        windowClass.cbWndExtra = kDialogExtraBytes;
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kDialogClass;
        RegisterClassA(&windowClass);
    });
}

HWND FocusedItem(HWND dialog) {
    HWND focus = GetFocus();
    return focus && IsChild(dialog, focus) ? focus : nullptr;
}

void FocusItem(HWND, HWND control) {
    if (!control) {
        return;
    }
    SetFocus(control);
    if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
        // The range 0 to -1 selects the whole text, so typing replaces it.
        SendMessageA(control, EM_SETSEL, 0, -1);
    }
}

void PressDefault(HWND dialog) {
    HWND focus = FocusedItem(dialog);
    // A focused push button wins over the recorded default. If it is disabled, the default is used
    // instead.
    if (focus && (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON) &&
        IsWindowEnabled(focus)) {
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                     reinterpret_cast<LPARAM>(focus));
        return;
    }
    LRESULT defId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    // Asked by message so that a dialog procedure can supply its own answer. Without a default the
    // id is IDOK, sent even when no such button exists.
    int id =
        HIWORD(static_cast<DWORD>(defId)) == DC_HASDEFID ? LOWORD(static_cast<DWORD>(defId)) : IDOK;
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button)) {
        return;
    }
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogState* state = DialogStateOf(dialog);
    switch (message) {
    case WM_NCDESTROY:
        if (state) {
            // Only a font owned by the dialog is deleted; one passed in by others stays theirs.
            if (state->ownsFont) {
                DeleteObject(state->font);
            }
            delete state;
            // Clearing the slot makes later lookups return null instead of the freed state.
            SetWindowLongPtrA(dialog, kDialogStateIndex, 0);
        }
        break;
    case WM_ERASEBKGND:
        return EraseBackground(dialog, reinterpret_cast<HDC>(wParam));
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        // The text background matches the returned brush, so letters do not stand in boxes of
        // another colour.
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_CTLCOLOREDIT:
        return 0;
    case WM_SETFONT:
        if (state) {
            state->font = reinterpret_cast<HFONT>(wParam);
        }
        return 0;
    case WM_GETFONT:
        return state ? reinterpret_cast<LRESULT>(state->font) : 0;
    case DM_GETDEFID:
        return DefaultId(dialog);
    case DM_SETDEFID:
        if (state) {
            // The id is recorded apart from the button styles, so DM_GETDEFID reports it even if
            // no button could take the default look.
            state->defaultId = static_cast<int>(LOWORD(static_cast<DWORD>(wParam)));
        }
        SetDefaultId(dialog, static_cast<int>(wParam));
        return TRUE;
    case WM_ACTIVATE:
        return state ? OnActivate(dialog, *state, wParam) : 0;
    // Focus landing on the dialog window itself is passed on to a control, just as on activation.
    case WM_SETFOCUS:
        if (state) {
            OnActivate(dialog, *state, WA_ACTIVE);
        }
        return 0;
    case WM_CLOSE:
        return OnClose(dialog);
    case WM_GETDLGCODE:
        return 0;
    default:
        break;
    }
    return DefWindowProcA(dialog, message, wParam, lParam);
}
