#pragma once

// Lets the layer's notification area see the popups a program tracks. A host that draws an
// icon's menu itself (a StatusNotifierItem's dbusmenu) learns the menu by asking the program
// for its right-click popup: while an interceptor is set on the thread, TrackPopupMenu offers
// it the menu first. An interceptor that takes the menu (returns true) has it not shown, and
// TrackPopupMenu returns 0 as for a menu closed without a choice; one that returns false only
// looked, and the menu is tracked as usual.

#include "platform/base/win_types.h"

#include <functional>

using PopupInterceptor = std::function<bool(HMENU menu, UINT flags, HWND owner)>;

// Sets the calling thread's interceptor (an empty one clears it); returns the one before.
PopupInterceptor SetPopupInterceptor(PopupInterceptor interceptor);
