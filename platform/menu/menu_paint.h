#pragma once

// Measuring and painting the items of popups and of the menu bar, in the system colours, or by
// the owner for owner-drawn items (WM_MEASUREITEM, WM_DRAWITEM with ODT_MENU).

#include "platform/menu/menu_object.h"

// The popup's items laid out one under the other; their rectangles are stored with the menu.
// Returns the client size the items need.
SIZE LayoutPopup(HMENU menu, HWND owner);
// The bar's items laid out from the left of `bar` (window coordinates of `window`).
void LayoutBar(HMENU menu, HWND window, const RECT& bar);

// Paints every item of a shown popup into `dc` (client coordinates).
void PaintPopupItems(HMENU menu, HDC dc);
// Paints the bar's items into `dc` (window coordinates), laying them out first.
void PaintBarItems(HMENU menu, HWND window, HDC dc, const RECT& bar);
// Repaints the bar of a window at once, as its state changed.
void RefreshMenuBar(HWND window);

// The mnemonic of a text: the character after the first single '&', upper-cased, or 0.
char MnemonicOf(const std::string& text);
