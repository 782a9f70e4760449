#pragma once

// What the dialog manager keeps for each dialog, behind the window's extra bytes.

#include "platform/base/win_types.h"

struct DialogState {
    HFONT font = nullptr;
    bool ownsFont = false;
    SIZE baseUnits{4, 8};
    HWND savedFocus = nullptr; // the control to give the focus back to on reactivation
    // The default push button's id (0: none), taken from the template's default push button
    // when the controls are made and changed by DM_SETDEFID. Kept here rather than asked of
    // the buttons, because a default button made owner-drawn no longer says it is the default.
    int defaultId = 0;
    bool setForeground = false; // DS_SETFOREGROUND: take the foreground when shown
    bool ended = false;
    INT_PTR result = 0;
};

inline constexpr int kDialogStateIndex = static_cast<int>(3 * sizeof(LONG_PTR));
inline constexpr int kDialogExtraBytes = static_cast<int>(4 * sizeof(LONG_PTR));

DialogState* DialogStateOf(HWND dialog);
void RegisterDialogClass();
// Dialog units to pixels, rounded to the nearest pixel.
int MulDivUnits(int value, int units, int divisor);
// The window size that gives the window a client area of `client`.
SIZE WindowSizeForClient(HWND window, SIZE client);
// Puts a newly made control below its siblings, so that the Z order is the creation order.
void KeepTemplateOrder(HWND control);
// The control of the dialog that has the focus, or null.
HWND FocusedItem(HWND dialog);
// Gives the focus to a control the way the keyboard does: an edit's text is selected whole.
void FocusItem(HWND dialog, HWND control);
// Makes a DS_SETFOREGROUND dialog the foreground window; called once it is shown. (A
// DS_SYSMODAL dialog is made topmost when its window is made.)
void BringForwardIfAsked(HWND dialog);
// Clicks the dialog's default push button (or sends IDOK when it has none).
void PressDefault(HWND dialog);
