/*
 * Shows a message box as a modal dialog without template controls. MessageBoxA packs text and type
 * into a BoxRequest and starts the dialog; at WM_INITDIALOG, MessageBoxProc has Layout measure the
 * text, create the controls and size the window. A button command then ends the dialog with that
 * button's id, which becomes the return value. The dialog's font must be set before layout, since
 * both the measuring and the controls use it.
 */
#include "platform/user/dialogs/message_box.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/stock_fonts.h"
#include "platform/gdi/text_output.h"
#include "platform/user/dialogs/dialog_api.h"
#include "platform/user/dialogs/dialog_state.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/position_api.h"
#include "platform/user/window_api.h"

#include <algorithm>
#include <string>
#include <vector>

// The box is an empty dialog that lays out its own controls in pixels when it starts:
//
//   margin | icon | gap | text (wrapped at kMaxTextWidth)      | margin
//   gap
//   buttons centred, kButtonWidth x kButtonHeight, kButtonGap apart
//   margin

namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;
constexpr int kMaxTextWidth = 360;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 0x0014;

// The text is not copied; ButtonsOf fills it with string literals, which outlive the box.
struct ButtonSpec {
    int id;
    const char* text;
};

struct BoxRequest {
    std::string text;
    UINT type = 0;
};

std::vector<ButtonSpec> ButtonsOf(UINT type) {
    // List order is both the left-to-right order and the numbering used for the default button. A
    // type not listed gets a single OK.
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_YESNOCANCEL:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
        return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    default:
        return {{IDOK, "OK"}};
    }
}

// What Escape answers: Cancel when the box has it, else No, else OK.
int EscapeAnswer(UINT type) {
    int answer = IDOK;
    for (const ButtonSpec& button : ButtonsOf(type)) {
        if (button.id == IDCANCEL) {
            return IDCANCEL;
        }
        // No is only remembered, because a Cancel later in the list must still win.
        if (button.id == IDNO) {
            answer = IDNO;
        }
    }
    return answer;
}

SIZE MeasureText(HWND dialog, const std::string& text) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)));
    RECT rect{0, 0, kMaxTextWidth, 0};
    // DT_CALCRECT only computes the rectangle and draws nothing. DT_NOPREFIX matches the label's
    // SS_NOPREFIX, so an '&' takes up the same width in both.
    DrawTextA(dc, text.c_str(), -1, &rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_LEFT);
    // The old font goes back first, so that the dialog's font is no longer selected when the DC is
    // deleted.
    SelectObject(dc, previous);
    DeleteDC(dc);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

HWND AddControl(HWND dialog, const char* className, const char* text, DWORD style, int id,
                const RECT& rect) {
    HWND control =
        CreateWindowExA(WS_EX_NOPARENTNOTIFY, className, text, style | WS_CHILD | WS_VISIBLE,
                        rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, dialog,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    // Sibling order drives Tab and arrow movement, so each control has to be put below those made
    // before it.
    KeepTemplateOrder(control);
    SendMessageA(control, WM_SETFONT, SendMessageA(dialog, WM_GETFONT, 0, 0), FALSE);
    return control;
}

void SizeAndCentre(HWND dialog, SIZE client) {
    SIZE size = WindowSizeForClient(dialog, client);
    int width = size.cx;
    int height = size.cy;
    SIZE screen = ScreenSize();
    RECT area{0, 0, screen.cx, screen.cy};
    // Centres on a visible owner, else on the screen. An owner spanning 100 to 500 and a box 200
    // wide give x = 100 + (400 - 200) / 2 = 200.
    if (HWND owner = GetWindow(dialog, GW_OWNER); owner && IsWindowVisible(owner)) {
        GetWindowRect(owner, &area);
    }
    // Clamping to 0 keeps the left and top edges on the screen when the box is larger than its
    // area or the owner lies partly outside.
    int x = std::max<int>(0, area.left + (area.right - area.left - width) / 2);
    int y = std::max<int>(0, area.top + (area.bottom - area.top - height) / 2);
    SetWindowPos(dialog, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Lays the box out; returns the button that takes the focus first (the default one).
HWND Layout(HWND dialog, const BoxRequest& request) {
    HICON icon = MessageBoxIcon(request.type);
    SIZE text = MeasureText(dialog, request.text);
    // With an icon the text starts at 12 + 32 + 12 = 56, without one at 12.
    int textLeft = kMargin + (icon ? kIconSize + kIconGap : 0);
    int bodyHeight = std::max<int>(text.cy, icon ? kIconSize : 0);
    // A one-line text beside an icon sits at the icon's middle.
    int textTop = kMargin + (icon && text.cy < kIconSize ? (kIconSize - text.cy) / 2 : 0);
    std::vector<ButtonSpec> buttons = ButtonsOf(request.type);
    // There is one gap fewer than there are buttons: three take 3 * 81 - 6 = 237 pixels.
    int rowWidth = static_cast<int>(buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    // The wider of text and button row decides: a text 100 wide beside an icon needs 168, but two
    // buttons need 156 + 24 = 180, so the client is 180 wide.
    int width = std::max(textLeft + static_cast<int>(text.cx) + kMargin, rowWidth + 2 * kMargin);
    int buttonTop = kMargin + bodyHeight + kMargin + 4;
    SIZE client{width, buttonTop + kButtonHeight + kMargin};
    if (icon) {
        HWND iconControl =
            AddControl(dialog, kStaticClass, "", SS_ICON, kIconId,
                       RECT{kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize});
        SendMessageA(iconControl, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    }
    // The label is one pixel wider than measured, which leaves its own wrapping a little room.
    AddControl(dialog, kStaticClass, request.text.c_str(), SS_LEFT | SS_NOPREFIX, kTextId,
               RECT{textLeft, textTop, textLeft + text.cx + 1, textTop + text.cy});
    // The default button's index is in bits 8 to 11, so MB_DEFBUTTON2 (0x100) gives 1. An index
    // past the last button falls back to the first.
    int defaultIndex = static_cast<int>((request.type & MB_DEFMASK) >> 8);
    if (defaultIndex >= static_cast<int>(buttons.size())) {
        defaultIndex = 0;
    }
    int x = (width - rowWidth) / 2;
    HWND focus = nullptr;
    for (std::size_t at = 0; at < buttons.size(); ++at) {
        bool isDefault = static_cast<int>(at) == defaultIndex;
        // WS_GROUP on the first button alone puts the whole row in one group, so the arrow keys
        // move among the buttons and not to the icon or text.
        DWORD style =
            WS_TABSTOP | (at == 0 ? WS_GROUP : 0) | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        HWND button = AddControl(dialog, kButtonClass, buttons[at].text, style, buttons[at].id,
                                 RECT{x, buttonTop, x + kButtonWidth, buttonTop + kButtonHeight});
        if (isDefault) {
            focus = button;
        }
        x += kButtonWidth + kButtonGap;
    }
    SizeAndCentre(dialog, client);
    return focus;
}

INT_PTR MessageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const auto* request = reinterpret_cast<const BoxRequest*>(lParam);
        // Only WM_INITDIALOG carries the request, so the type is kept with the window for
        // WM_COMMAND to read.
        SetWindowLongPtrA(dialog, DWLP_USER, static_cast<LONG_PTR>(request->type));
        HWND focus = Layout(dialog, *request);
        SetFocus(focus);
        // FALSE says that the focus has already been set, so the default button keeps it.
        return FALSE;
    }
    case WM_COMMAND: {
        if (HIWORD(static_cast<DWORD>(wParam)) != BN_CLICKED) {
            return FALSE;
        }
        int id = LOWORD(static_cast<DWORD>(wParam));
        auto type = static_cast<UINT>(GetWindowLongPtrA(dialog, DWLP_USER));
        // Escape and the close box send IDCANCEL even when there is no Cancel button; it is then
        // turned into the answer for this type, such as No for a Yes/No box.
        if (id == IDCANCEL && !GetDlgItem(dialog, IDCANCEL)) {
            id = EscapeAnswer(type);
        }
        // Ids without a button are ignored, so the result always names a button that was shown.
        if (GetDlgItem(dialog, id)) {
            EndDialog(dialog, id);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

} // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    // Position and size stay 0 here, since the layout sets them once the text has been measured.
    DialogDesc dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    if (type & (MB_SYSTEMMODAL | MB_TOPMOST)) {
        dialog.exStyle |= WS_EX_TOPMOST;
    }
    dialog.caption = caption ? caption : "Error";
    dialog.font.pointSize = 8;
    dialog.font.face = kDialogFaceName;
    // The request lives on this stack frame and is passed by address, which works because the call
    // below does not return until the modal dialog has ended.
    BoxRequest request{text ? text : "", type};
    INT_PTR result = DialogBoxIndirectParamA(nullptr, dialog, owner, MessageBoxProc,
                                             reinterpret_cast<LPARAM>(&request));
    return result < 0 ? 0 : static_cast<int>(result);
}
