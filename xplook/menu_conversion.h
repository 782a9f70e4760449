#pragma once

// Turns a menu's items into owner-drawn ones before the menu shows: their texts and images go
// to the tables, their sizes into their item data words (packed_item_data.h). A menu is
// converted each time it opens, so items added since the last showing are picked up and every
// item is measured again; an item converted earlier keeps the text stored for it then.

#include "platform/afx/cwnd.h"

// ConvertMenu on the window's menu bar, when the window is marked and has one.
void ConvertWindowMenuBar(CWnd* window);
// Converts and measures `menu`'s items for `owner`; nothing when `enabled` is FALSE.
void ConvertMenu(CWnd* owner, HMENU menu, BOOL enabled, BOOL menuBar);
// TRUE when the menu's first item is owner-drawn (an empty menu is not converted).
BOOL IsMenuConverted(HMENU menu);
