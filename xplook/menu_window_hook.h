#pragma once

// Takes over the popup menu windows (class "#32768") that open while a window marked for the
// XP look is in the foreground, so that the whole popup, not only its items, has the look: a
// thread hook (WH_CALLWNDPROC) sees each menu window as it is created or measured and swaps its
// window procedure for one that frames it, joins it to the open bar item and gives it a
// shadow. The previous procedure waits in the window's "XPWndProp_OldProc" property and comes
// back when the popup hides or goes.
//
// Everything here belongs to the thread that installed the hook, which is the only one whose
// menu windows the hook sees; nothing is locked.

#include "platform/user/message_api.h"
#include "xplook/xp_menu_window.h"

// Counted: the first installs the hook for the calling thread, every install needs a remove,
// and the last remove releases every taken-over window and removes the hook. A remove without
// an install does nothing.
void InstallMenuHook();
void RemoveMenuHook();

LRESULT MenuHookProc(int code, WPARAM wParam, LPARAM lParam);
LRESULT MenuWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The window's record; null when it has none and `lookupOnly`, else a new one.
CXPMenuWindow* FindMenuWindow(HWND window, bool lookupOnly);

// What the hook holds: whether it is installed, the install count, the taken-over windows.
bool MenuHookInstalled();
int MenuHookUses();
int MenuWindowRecords();
