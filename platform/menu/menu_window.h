#pragma once

// Popup menu windows: the class "#32768", one window per showing of a popup.

#include "platform/menu/menu_object.h"

// Creates, sizes, prints and shows the window for `menu` with its top-left corner at
// `origin` (screen), kept on the screen; `avoidLeft` is where to flip a menu that does not fit
// to the right (the left edge of the item it hangs from), or origin.x. Returns the window.
HWND ShowPopupWindow(HMENU menu, HWND owner, POINT origin, int avoidLeft, UINT align);
// Hides the window (WM_SHOWWINDOW FALSE) and destroys it (WM_NCDESTROY last).
void ClosePopupWindow(HMENU menu);
// Repaints a shown popup at once.
void RefreshPopupWindow(HMENU menu);
