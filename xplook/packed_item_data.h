#pragma once

// What a converted menu item keeps in its item data word: its size, so that the owner's
// WM_MEASUREITEM needs no table.
//
// | item            | bits 0-7        | bits 8-15                     | bits 16-31               |
// |-----------------|-----------------|-------------------------------|--------------------------|
// | popup item      | item height     | widest shortcut (low 8 bits)  | widest label (16 bits)   |
// | popup separator | separator height (the whole word)                                          |
// | menu bar item   | 0               | 0                             | its text width (16 bits) |
//
// A zero low byte therefore marks a menu bar item.

#include "platform/base/win_types.h"

#include <algorithm>

// The 30-pixel column before a popup's label plus the 12-pixel margin after its shortcut.
inline constexpr int kPopupWidthMargin = 42;
// The room a menu bar item adds to its text.
inline constexpr int kBarWidthMargin = 4;

// A popup item is the font's height plus a little air, never under 20 pixels.
constexpr int MenuItemHeight(int tmHeight) {
    return std::max(tmHeight + 2, 16) + 4;
}
constexpr int MenuSeparatorHeight(int tmHeight) {
    return tmHeight / 2 + 2;
}

constexpr ULONG_PTR PackPopupItemData(int height, int widestShortcut, int widestLabel) {
    return (static_cast<ULONG_PTR>(height) & 0xFF) |
           ((static_cast<ULONG_PTR>(widestShortcut) & 0xFF) << 8) |
           ((static_cast<ULONG_PTR>(widestLabel) & 0xFFFF) << 16);
}
constexpr ULONG_PTR PackBarItemData(int textWidth) {
    return (static_cast<ULONG_PTR>(textWidth) & 0xFFFF) << 16;
}

constexpr int PackedHeight(ULONG_PTR data) {
    return static_cast<int>(data & 0xFF);
}
constexpr int PackedShortcutWidth(ULONG_PTR data) {
    return static_cast<int>((data >> 8) & 0xFF);
}
constexpr int PackedLabelWidth(ULONG_PTR data) {
    return static_cast<int>((data >> 16) & 0xFFFF);
}
constexpr bool IsPackedBarItem(ULONG_PTR data) {
    return PackedHeight(data) == 0;
}
