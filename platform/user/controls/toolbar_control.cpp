/*
 * Serves as a store of toolbar buttons that other code fills and queries by message. ToolbarProc
 * attaches a ToolbarState at WM_NCCREATE, and the TB_ messages then add, delete, count and look up
 * entries in its vector or swap the image list handle. A button's index is its place in that
 * vector, so it changes when an earlier button is deleted. Both painting paths fill with the
 * button face colour.
 */
#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_classes.h"
#include "platform/user/controls/control_common.h"
#include "platform/user/controls/toolbar_api.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/paint_api.h"

#include <algorithm>
#include <cstring>
#include <vector>

// The toolbar control keeps its buttons and refers to an image list; drawing the row is the
// class library's (CToolBar paints its own buttons), so the control itself only fills its
// background when nobody else paints it.

namespace {

// The control's own copy of a TBBUTTON, without the string field. `image` keeps whatever iBitmap
// held, which for a separator is a width.
struct ToolbarButton {
    int image;
    int command;
    BYTE state;
    BYTE style;
    DWORD_PTR data;
};

// The image list is a plain handle that is stored and returned, never destroyed here.
struct ToolbarState {
    std::vector<ToolbarButton> buttons;
    HIMAGELIST images = nullptr;
};

// The size decides only whether the record is accepted. Fields are read and written by the layout
// of TBBUTTONINFOA in both cases.
bool AcceptedInfoSize(UINT size) {
    return size == sizeof(TBBUTTONINFOA) || size == kToolbarButtonInfoSize32;
}

LRESULT AddButtons(ToolbarState& state, WPARAM count, LPARAM lParam) {
    const auto* buttons = reinterpret_cast<const TBBUTTON*>(lParam);
    if (buttons == nullptr) {
        return FALSE;
    }
    // The entries are copied, so the caller's array is needed only during the call. New buttons go
    // after the existing ones, and a count of 0 succeeds without adding any.
    for (WPARAM i = 0; i < count; ++i) {
        state.buttons.push_back(ToolbarButton{buttons[i].iBitmap, buttons[i].idCommand,
                                              buttons[i].fsState, buttons[i].fsStyle,
                                              buttons[i].dwData});
    }
    return TRUE;
}

LRESULT DeleteButton(ToolbarState& state, WPARAM index) {
    if (index >= state.buttons.size()) {
        return FALSE;
    }
    // Later buttons move down by one: after deleting index 1 of three, the former index 2 answers
    // to 1.
    state.buttons.erase(state.buttons.begin() + static_cast<std::ptrdiff_t>(index));
    return TRUE;
}

// The button's index, or -1 for no such button or a record of a size not known here.
LRESULT GetButtonInfo(const ToolbarState& state, WPARAM key, LPARAM lParam) {
    auto* info = reinterpret_cast<TBBUTTONINFOA*>(lParam);
    if (info == nullptr || !AcceptedInfoSize(info->cbSize)) {
        return -1;
    }
    // The size stands for "not found". A failed search gives the same value, since end minus begin
    // is the size, so one range check below covers both kinds of lookup.
    std::size_t index = state.buttons.size();
    if (info->dwMask & TBIF_BYINDEX) {
        index = static_cast<std::size_t>(key);
    } else {
        // If several buttons share a command, the first one is found.
        auto found = std::find_if(
            state.buttons.begin(), state.buttons.end(),
            [&](const ToolbarButton& button) { return button.command == static_cast<int>(key); });
        index = static_cast<std::size_t>(found - state.buttons.begin());
    }
    if (index >= state.buttons.size()) {
        return -1;
    }
    const ToolbarButton& button = state.buttons[index];
    // Only the fields named in the mask are written; the others keep what the caller had in them.
    if (info->dwMask & TBIF_COMMAND) {
        info->idCommand = button.command;
    }
    if (info->dwMask & TBIF_IMAGE) {
        // A separator's stored value is its width, so -1 is returned to keep a caller from using
        // it as an image index.
        info->iImage = (button.style & TBSTYLE_SEP) ? -1 : button.image;
    }
    if (info->dwMask & TBIF_STATE) {
        info->fsState = button.state;
    }
    if (info->dwMask & TBIF_STYLE) {
        info->fsStyle = button.style;
    }
    if (info->dwMask & TBIF_LPARAM) {
        info->lParam = button.data;
    }
    if ((info->dwMask & TBIF_TEXT) && info->pszText != nullptr && info->cchText > 0) {
        info->pszText[0] = '\0'; // buttons here carry no text
    }
    return static_cast<LRESULT>(index);
}

// BeginPaint and EndPaint are needed even for a plain fill: they validate the update region, and
// without that Windows would keep sending WM_PAINT. Only the part that needs painting is filled.
void PaintBackground(HWND window) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
    EndPaint(window, &paint);
}

LRESULT ToolbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        AttachState<ToolbarState>(window);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    ToolbarState* state = StateOf<ToolbarState>(window);
    // Messages that arrive before WM_NCCREATE find no state and get the default handling.
    if (state == nullptr) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_NCDESTROY:
        DetachState<ToolbarState>(window);
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        // Nonzero tells the system that the background has been erased.
        return 1;
    }
    case WM_PAINT:
        PaintBackground(window);
        return 0;
    // Accepted and ignored, because AddButtons steps through the array by its own TBBUTTON layout.
    case TB_BUTTONSTRUCTSIZE:
        return 0;
    case TB_ADDBUTTONSA:
        return AddButtons(*state, wParam, lParam);
    case TB_DELETEBUTTON:
        return DeleteButton(*state, wParam);
    case TB_BUTTONCOUNT:
        return static_cast<LRESULT>(state->buttons.size());
    // Returns the earlier list, or null the first time, so the caller that owns it can restore or
    // destroy it.
    case TB_SETIMAGELIST: {
        HIMAGELIST previous = state->images;
        state->images = reinterpret_cast<HIMAGELIST>(lParam);
        return reinterpret_cast<LRESULT>(previous);
    }
    case TB_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(state->images);
    case TB_GETBUTTONINFOA:
        return GetButtonInfo(*state, wParam, lParam);
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

void RegisterToolbarControl() {
    RegisterControlClass(kToolbarClass, ToolbarProc, LoadCursorA(nullptr, IDC_ARROW));
}
