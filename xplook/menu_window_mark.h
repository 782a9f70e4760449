#pragma once

// The mark of a window whose menus take the XP look: the window property "XPWndProp_MenuXP"
// with the value 1. The menu window hook reads it on the foreground window before it takes
// over a popup menu window.

#include "platform/afx/cwnd.h"

inline constexpr const char* kMenuXPProperty = "XPWndProp_MenuXP";

// Sets the mark, or removes it when `mark` is FALSE. A null window is left alone.
void MarkMenuWindow(CWnd* window, BOOL mark);
// TRUE when the window carries the mark with a non-zero value.
BOOL IsMenuWindowMarked(CWnd* window);
