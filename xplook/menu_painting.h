#pragma once

// Paints owner-drawn menu items in the XP look for the owner's WM_DRAWITEM, and keeps what the
// popup frame painting needs to know about it: where the open menu bar item is on the screen,
// and how many items have been drawn (so that it can tell whether items were drawn while it
// printed a popup). Both live for the whole run; only the UI thread touches them.

#include "platform/afx/crect.h"
#include "platform/menu/menu_api.h"

// The screen rectangle of the menu bar item drawn open last (its popup hangs from it); all
// zero at first, emptied when a conversion declines a menu.
RECT& DroppedItemRect();
// Items drawn so far, wrapping at 256.
BYTE ItemsDrawnCount();

// FALSE (nothing drawn) when the item is not a menu item; otherwise draws it and returns TRUE.
BOOL DrawMenuItem(LPDRAWITEMSTRUCT item, HWND owner);
