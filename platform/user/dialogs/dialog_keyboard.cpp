/*
 * Takes the keyboard messages of a dialog before its controls see them. IsDialogMessageA is the
 * entrance: it asks the focused control through WM_GETDLGCODE what it wants to keep, then moves
 * the focus, presses a button, or translates and dispatches the message as usual. Nothing is
 * stored here; each search lists the dialog's direct children afresh, so their sibling order
 * decides the Tab order, the extent of a group and which of two equal mnemonics wins.
 */
#include "platform/user/dialogs/dialog_api.h"
#include "platform/user/dialogs/dialog_state.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/position_api.h"
#include "platform/user/window_api.h"

#include <cctype>
#include <vector>

// The dialog keyboard. A key goes to the focused control first when the control asks for it
// (WM_GETDLGCODE); otherwise the dialog takes it:
//
//   key               taken unless the control wants   does
//   Tab, Shift+Tab    DLGC_WANTTAB, DLGC_WANTALLKEYS   focus to the next/previous tab stop
//   arrows            DLGC_WANTARROWS                  focus to the next/previous in the group
//   Enter             DLGC_WANTALLKEYS                 the focused push button, else default
//   Escape            DLGC_WANTALLKEYS                 IDCANCEL
//   a character       DLGC_WANTCHARS                   the mnemonic (Alt+letter always)

namespace {

std::vector<HWND> Items(HWND dialog) {
    std::vector<HWND> items;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        items.push_back(child);
    }
    return items;
}

DWORD StyleOf(HWND window) {
    return static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
}

bool CanFocus(HWND window) {
    return IsWindowVisible(window) && IsWindowEnabled(window);
}

// The dialog's direct child that holds `control` (controls may sit in nested children).
HWND ItemOf(HWND dialog, HWND control) {
    // The climb ends in null when the control is not inside the dialog, and callers treat that as
    // no current item.
    while (control && GetParent(control) != dialog) {
        control = GetParent(control);
    }
    return control;
}

// With no focused control the code is 0, meaning no key is claimed and the dialog may take them
// all.
LRESULT CodeOf(HWND control) {
    return control ? SendMessageA(control, WM_GETDLGCODE, 0, 0) : 0;
}

// The '&' letter of a text in upper case, or 0.
char MnemonicOf(const std::string& text) {
    for (std::size_t at = 0; at + 1 < text.size(); ++at) {
        if (text[at] == '&') {
            // A doubled '&' is a literal ampersand, so both characters are skipped: "Save &&
            // &Exit" gives 'E', and "Fish && Chips" gives 0.
            if (text[at + 1] == '&') {
                ++at;
                continue;
            }
            return static_cast<char>(std::toupper(static_cast<unsigned char>(text[at + 1])));
        }
    }
    return 0;
}

std::string TextOf(HWND window) {
    // Text beyond 255 characters is cut off, so a mnemonic that far along is not found.
    char buffer[256] = {};
    GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
}

// A label's mnemonic moves the focus to the next control that takes it; a button's presses it.
bool ActivateMnemonic(HWND dialog, char letter) {
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    std::vector<HWND> items = Items(dialog);
    for (std::size_t at = 0; at < items.size(); ++at) {
        HWND item = items[at];
        LRESULT code = CodeOf(item);
        // Labels pass even when they cannot take the focus, because they only point to a later
        // control. Other hidden or disabled controls must not react to their letter.
        if (!CanFocus(item) && !(code & DLGC_STATIC)) {
            continue;
        }
        // With SS_NOPREFIX an '&' in the label is plain text, not a mnemonic.
        if ((code & DLGC_STATIC) && (StyleOf(item) & SS_NOPREFIX)) {
            continue;
        }
        if (MnemonicOf(TextOf(item)) != letter) {
            continue;
        }
        if (code & DLGC_STATIC) {
            for (std::size_t next = at + 1; next < items.size(); ++next) {
                if (CanFocus(items[next]) && !(CodeOf(items[next]) & DLGC_STATIC)) {
                    FocusItem(dialog, items[next]);
                    return true;
                }
            }
            // The letter counts as used even when no later control can take the focus, so later
            // items with the same letter are not tried.
            return true;
        }
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_BUTTON)) {
            // Check boxes and radio buttons take the focus before the click; push buttons are
            // clicked without moving it here.
            if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
                SetFocus(item);
            }
            SendMessageA(item, BM_CLICK, 0, 0);
            return true;
        }
        FocusItem(dialog, item);
        return true;
    }
    return false;
}

void SendCancel(HWND dialog) {
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    // A disabled Cancel button blocks Escape. With no such button the command is still sent, with
    // a null control handle, so the dialog procedure can react.
    if (cancel && !IsWindowEnabled(cancel)) {
        return;
    }
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(cancel));
}

// Returns true when the dialog has used the key. The caller then skips TranslateMessage, so a used
// Tab or Enter does not also produce a character message.
bool OnKeyDown(HWND dialog, HWND focus, WPARAM key) {
    LRESULT code = CodeOf(focus);
    if (code & DLGC_WANTALLKEYS) {
        return false;
    }
    switch (key) {
    case VK_TAB:
        if (code & DLGC_WANTTAB) {
            return false;
        }
        FocusItem(dialog, GetNextDlgTabItem(dialog, focus, IsKeyDown(VK_SHIFT)));
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & DLGC_WANTARROWS) {
            return false;
        }
        HWND next = GetNextDlgGroupItem(dialog, focus, key == VK_LEFT || key == VK_UP);
        // Focusing the same control again would reselect an edit's text, so it is left alone. The
        // arrow is still used up.
        if (next && next != focus) {
            FocusItem(dialog, next);
        }
        return true;
    }
    case VK_RETURN:
        PressDefault(dialog);
        return true;
    case VK_ESCAPE:
        SendCancel(dialog);
        return true;
    default:
        return false;
    }
}

bool IsInDialog(HWND dialog, HWND window) {
    return window == dialog || IsChild(dialog, window);
}

} // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> items = Items(dialog);
    if (items.empty()) {
        return nullptr;
    }
    HWND item = ItemOf(dialog, control);
    std::size_t count = items.size();
    // With no current item the start is chosen so that the first step lands on an end of the list:
    // going forward from count - 1 wraps to 0, going back from 0 wraps to count - 1.
    std::size_t start = count - 1;
    if (item) {
        for (std::size_t at = 0; at < count; ++at) {
            if (items[at] == item) {
                start = at;
            }
        }
    } else if (previous) {
        start = 0;
    }
    // Running up to `count` steps tries the starting item last, so a lone tab stop finds itself.
    // Adding `count` before subtracting keeps the unsigned index from going below zero.
    for (std::size_t step = 1; step <= count; ++step) {
        std::size_t at = previous ? (start + count - step) % count : (start + step) % count;
        if ((StyleOf(items[at]) & WS_TABSTOP) && CanFocus(items[at])) {
            return items[at];
        }
    }
    return item;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> items = Items(dialog);
    HWND item = ItemOf(dialog, control);
    std::size_t at = 0;
    while (at < items.size() && items[at] != item) {
        ++at;
    }
    if (at == items.size()) {
        return nullptr;
    }
    // The group runs from the item with WS_GROUP at or before `at` to just before the next one.
    std::size_t first = at;
    while (first > 0 && !(StyleOf(items[first]) & WS_GROUP)) {
        --first;
    }
    // The search for the end starts after `at`, since the current item may itself carry WS_GROUP
    // and would otherwise end its own group.
    std::size_t last = at + 1;
    while (last < items.size() && !(StyleOf(items[last]) & WS_GROUP)) {
        ++last;
    }
    std::size_t size = last - first;
    for (std::size_t step = 1; step < size; ++step) {
        std::size_t offset = at - first;
        // Wraps inside the group: with first 2, last 5 and at 4, the size is 3 and the offset 2,
        // so one step forward gives 2 + 3 % 3 = 2.
        std::size_t next =
            first + (previous ? (offset + size - step) % size : (offset + step) % size);
        if (CanFocus(items[next]) && !(CodeOf(items[next]) & DLGC_STATIC)) {
            return items[next];
        }
    }
    return item;
}

// TRUE means the message has been dealt with, including by the dispatch at the end, so the caller
// must not dispatch it again. FALSE leaves it entirely to the caller.
BOOL IsDialogMessageA(HWND dialog, MSG* message) {
    if (!message || !dialog || !IsInDialog(dialog, message->hwnd)) {
        return FALSE;
    }
    HWND focus = FocusedItem(dialog);
    switch (message->message) {
    case WM_KEYDOWN:
        if (OnKeyDown(dialog, focus, message->wParam)) {
            return TRUE;
        }
        break;
    case WM_CHAR:
        // Control characters and the space are never looked up as mnemonics; they go on to the
        // focused control.
        if (!(CodeOf(focus) & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) && message->wParam > ' ' &&
            ActivateMnemonic(dialog, static_cast<char>(message->wParam))) {
            return TRUE;
        }
        break;
    case WM_SYSCHAR:
        if (ActivateMnemonic(dialog, static_cast<char>(message->wParam))) {
            return TRUE;
        }
        break;
    default:
        break;
    }
    TranslateMessage(message);
    DispatchMessageA(message);
    return TRUE;
}
