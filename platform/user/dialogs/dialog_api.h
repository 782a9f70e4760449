#pragma once

// The dialog manager: dialogs built from a description in dialog units, modal runs, the
// dialog keyboard (Tab, arrows, Enter, Escape, mnemonics) and the item helpers.
//
// A dialog's window is of the class "#32770". Its procedure gives each message first to the
// dialog procedure of the caller; when that answers FALSE the dialog manager's own handling
// (DefDlgProcA) runs. A dialog procedure that handles a message returns TRUE and puts the
// message's result in DWLP_MSGRESULT, except for WM_INITDIALOG, the colour requests and
// WM_QUERYDRAGICON, whose result is the returned value itself.

#include "platform/user/controls/control_api.h"
#include "platform/user/dialogs/dialog_desc.h"
#include "platform/user/user_structs.h"

using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

inline constexpr const char* kDialogClass = "#32770";
inline constexpr int DWLP_MSGRESULT = 0;
inline constexpr int DWLP_DLGPROC = static_cast<int>(sizeof(LONG_PTR));
inline constexpr int DWLP_USER = static_cast<int>(2 * sizeof(LONG_PTR));

// Creates the dialog and its controls, sends WM_SETFONT and WM_INITDIALOG (lParam is `init`),
// gives the focus to the control WM_INITDIALOG's wParam names when the procedure returns TRUE,
// and shows the dialog when its style has WS_VISIBLE. Null when the window cannot be made.
HWND CreateDialogIndirectParamA(HINSTANCE instance, const DialogDesc& dialog, HWND owner,
                                DLGPROC procedure, LPARAM init);
// Runs the dialog modally: the owner (its top-level window) is disabled until EndDialog, the
// dialog shown and active; returns EndDialog's result, or -1 when the dialog cannot be made.
// A WM_QUIT that arrives meanwhile ends the run (result 0 unless set) and is posted again.
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const DialogDesc& dialog, HWND owner,
                                DLGPROC procedure, LPARAM init);
// Sees each message the modal run takes from the queue before the dialog keyboard does; TRUE
// when it has dealt with the message, which then goes no further.
using MODALMSGFILTER = BOOL (*)(MSG* message, void* context);
// The same run, with `filter` (when given) called on every message first.
INT_PTR DialogBoxIndirectParamFilteredA(HINSTANCE instance, const DialogDesc& dialog, HWND owner,
                                        DLGPROC procedure, LPARAM init, MODALMSGFILTER filter,
                                        void* context);
// Marks a modal run to end with `result`; the run returns once the current message is done.
BOOL EndDialog(HWND dialog, INT_PTR result);

// The dialog keyboard for a message taken from the queue: true when the message was the
// dialog's (handled or dispatched here), so the caller must not dispatch it again.
BOOL IsDialogMessageA(HWND dialog, MSG* message);
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The next (or previous) control with WS_TABSTOP that is visible and enabled, wrapping around;
// the next in the control's group (WS_GROUP starts a group).
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size);
// The item's text as a decimal number (leading and trailing spaces allowed; a sign when
// `isSigned`); *translated says whether it was one. Out of range is not a number.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

// Dialog units to pixels through the dialog's font: x * baseX / 4, y * baseY / 8.
BOOL MapDialogRect(HWND dialog, LPRECT rect);
// The base units of a dialog font (average character width, character height).
SIZE DialogBaseUnitsOf(HFONT font);
// The base units of the system font, as low word x and high word y.
LONG GetDialogBaseUnits();
