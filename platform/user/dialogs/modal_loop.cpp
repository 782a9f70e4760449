#include "platform/user/dialogs/dialog_api.h"
#include "platform/user/dialogs/dialog_state.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/paint_api.h"
#include "platform/user/position_api.h"
#include "platform/user/probe_scope.h"
#include "platform/user/window_api.h"

namespace {

// The window a modal dialog disables: the top-level window of the owner given.
HWND ModalOwner(HWND owner) {
    if (!owner) {
        return nullptr;
    }
    HWND root = GetAncestor(owner, GA_ROOT);
    return root ? root : owner;
}

struct ModalFilter {
    MODALMSGFILTER filter = nullptr;
    void* context = nullptr;
};

// Runs the dialog's messages until EndDialog; false when WM_QUIT came first.
bool RunModal(HWND dialog, const ModalFilter& filter, int* quitCode) {
    MSG message;
    while (IsWindow(dialog) && !DialogStateOf(dialog)->ended) {
        BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0) {
            *quitCode = static_cast<int>(message.wParam);
            return false;
        }
        if (got < 0) {
            return true;
        }
        if (filter.filter && filter.filter(&message, filter.context)) {
            continue;
        }
        if (!IsDialogMessageA(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return true;
}

// Activation gives the focus back to the dialog's control; when the dialog could not be
// activated yet (its owner held the focus while it was being disabled), it is given here.
void TakeFocus(HWND dialog) {
    if (FocusedItem(dialog)) {
        return;
    }
    DialogState* state = DialogStateOf(dialog);
    HWND target = state->savedFocus && IsWindow(state->savedFocus)
                      ? state->savedFocus
                      : GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (GetActiveWindow() != dialog) {
        SetActiveWindow(dialog);
    }
    if (!FocusedItem(dialog) && target) {
        FocusItem(dialog, target);
    }
}

} // namespace

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DialogDesc& dialog, HWND owner,
                                DLGPROC procedure, LPARAM init) {
    return DialogBoxIndirectParamFilteredA(instance, dialog, owner, procedure, init, nullptr,
                                           nullptr);
}

INT_PTR DialogBoxIndirectParamFilteredA(HINSTANCE instance, const DialogDesc& dialog, HWND owner,
                                        DLGPROC procedure, LPARAM init, MODALMSGFILTER filter,
                                        void* context) {
    if (IsProbeRunning()) {
        return -1;
    }
    HWND disabled = ModalOwner(owner);
    bool wasEnabled = disabled && IsWindowEnabled(disabled);
    DialogDesc hidden = dialog;
    hidden.style &= ~WS_VISIBLE;
    HWND window = CreateDialogIndirectParamA(instance, hidden, disabled, procedure, init);
    if (!window) {
        return -1;
    }
    if (wasEnabled) {
        EnableWindow(disabled, FALSE);
    }
    INT_PTR result = 0;
    int quitCode = 0;
    bool quit = false;
    if (!DialogStateOf(window)->ended) {
        ShowWindow(window, SW_SHOWNORMAL);
        BringForwardIfAsked(window);
        TakeFocus(window);
        UpdateWindow(window);
        quit = !RunModal(window, ModalFilter{filter, context}, &quitCode);
    }
    if (IsWindow(window)) {
        result = DialogStateOf(window)->result;
    }
    // The owner comes back before the dialog goes, so that activation returns to it.
    if (wasEnabled) {
        EnableWindow(disabled, TRUE);
    }
    if (IsWindow(window)) {
        if (disabled && GetActiveWindow() == window) {
            SetActiveWindow(disabled);
        }
        DestroyWindow(window);
    }
    if (quit) {
        PostQuitMessage(quitCode);
    }
    return result;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogState* state = IsWindow(dialog) ? DialogStateOf(dialog) : nullptr;
    if (!state) {
        return FALSE;
    }
    state->ended = true;
    state->result = result;
    // A modeless dialog is hidden; a modal one goes once its loop sees the mark.
    PostMessageA(dialog, WM_NULL, 0, 0);
    return TRUE;
}
