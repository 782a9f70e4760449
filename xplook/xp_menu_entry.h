#pragma once

// One menu item as the XP look sees it, built on demand from a menu and an item: the item's
// state, type and data as the menu holds them, and its text and image from the conversion
// tables (an owner-drawn item has no text of its own). It owns only its text.

#include "platform/afx/cdc.h"
#include "platform/afx/cstring.h"
#include "platform/menu/menu_api.h"

class CXPMenuEntry {
public:
    // `item` is a position when `byPosition` is TRUE, else a command id (or, for an item that
    // opens a submenu, the submenu's handle).
    CXPMenuEntry(HMENU menu, UINT item, BOOL byPosition);

    // The text before the first tab (all of it without one); returns its length.
    int GetLabel(CString& label) const;
    // The text after the first tab (empty without one); returns its length.
    int GetShortcut(CString& shortcut) const;

    BOOL IsSeparator() const { return (m_info.fType & MFT_SEPARATOR) != 0; }
    BOOL IsChecked() const { return (m_info.fState & MFS_CHECKED) != 0; }
    BOOL IsRadio() const { return (m_info.fType & MFT_RADIOCHECK) != 0; }
    // Either bit of MFS_GRAYED: the menus keep MF_GRAYED and MF_DISABLED apart, and an item
    // with either one cannot be chosen.
    BOOL IsGrayed() const { return (m_info.fState & MFS_GRAYED) != 0; }
    BOOL IsDefault() const { return (m_info.fState & MFS_DEFAULT) != 0; }

    // The label's width as drawn: without its first '&', bold for the menu's default item.
    // 0 for separators and empty labels.
    int MeasureLabel(CDC* dc) const;
    // The shortcut's width; 0 for separators and items without one.
    int MeasureShortcut(CDC* dc) const;

    // Paints the item into `rect` (xp_menu_entry_draw.cpp). TRUE when it was a menu bar item
    // drawn open, which DroppedItemRect then describes in the item's coordinates.
    BOOL Draw(CDC* dc, LPCRECT rect, BOOL selected, BOOL menuBar, BOOL hot, BOOL inactive,
              BOOL noAccelerator) const;

    const MENUITEMINFOA& Info() const { return m_info; }
    HIMAGELIST ImageList() const { return m_imageList; }
    int ImageIndex() const { return m_imageIndex; }

private:
    void DrawBackground(CDC* dc, const RECT& rect, BOOL selected, BOOL menuBar, BOOL hot,
                        BOOL inactive, COLORREF& markBack, BOOL& dropped) const;
    void DrawCheckBox(CDC* dc, const RECT& rect, BOOL selected, COLORREF& markBack) const;
    bool DrawImage(CDC* dc, const RECT& rect, BOOL selected) const;
    void DrawMark(CDC* dc, const RECT& rect, COLORREF markBack) const;

    MENUITEMINFOA m_info{};
    CString m_text;
    HIMAGELIST m_imageList = nullptr;
    int m_imageIndex = 0;
};
