#pragma once

// The owner's answers for converted menus: the size of an item (WM_MEASUREITEM) and the item a
// typed character chooses (WM_MENUCHAR).

#include "platform/menu/menu_api.h"

// Fills width and height of a converted menu item from its packed data; other controls are
// left alone.
void MeasureMenuItem(LPMEASUREITEMSTRUCT measure);

// The WM_MENUCHAR answer for a converted menu: MAKELRESULT(position, MNC_EXECUTE) for the first
// item whose mnemonic is `character`, else 0. `flags` are the message's: 0 for a menu bar,
// MF_POPUP for a popup, with MF_SYSMENU for the system menu.
LRESULT FindMenuMnemonic(HMENU menu, UINT character, UINT flags);
