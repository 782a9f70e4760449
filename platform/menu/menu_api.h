#pragma once

// Menus: objects with handles, the menu bar in a window's frame, popup menus tracked at a
// point, the system menu, and the messages the owner window receives while a menu is in use.
//
// Menus belong to the UI thread that uses them; the handle table locks, so asking whether a
// handle is a menu is safe anywhere. An item that opens a popup answers to its submenu
// handle where a command id is expected, as the owner-draw and update code rely on.

#include "platform/base/menu_flags.h"
#include "platform/menu/owner_draw.h"
#include "platform/user/messages.h"

inline constexpr LONG ERROR_INVALID_MENU_HANDLE = 1401;
inline constexpr LONG ERROR_MENU_ITEM_NOT_FOUND = 1456;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and, with it, every submenu its items open.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

int GetMenuItemCount(HMENU menu);
HMENU GetSubMenu(HMENU menu, int position);
UINT GetMenuItemID(HMENU menu, int position);
// MF_POPUP: `idOrPopup` is the submenu, which the menu then owns. MF_OWNERDRAW: `item` is the
// item data; MF_BITMAP: the bitmap; otherwise the text, with '&' before the mnemonic and a tab
// before the shortcut column.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR item);
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR item);
// RemoveMenu leaves an item's submenu alive; DeleteMenu destroys it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);

inline constexpr UINT MIIM_STATE = 0x0001;
inline constexpr UINT MIIM_ID = 0x0002;
inline constexpr UINT MIIM_SUBMENU = 0x0004;
inline constexpr UINT MIIM_CHECKMARKS = 0x0008;
inline constexpr UINT MIIM_TYPE = 0x0010;
inline constexpr UINT MIIM_DATA = 0x0020;
inline constexpr UINT MIIM_STRING = 0x0040;
inline constexpr UINT MIIM_BITMAP = 0x0080;
inline constexpr UINT MIIM_FTYPE = 0x0100;

// cbSize is the record's size here or 44, its size on the 32-bit system the programs were
// written for; both are accepted. Reading MIIM_TYPE (or MIIM_STRING) with dwTypeData null
// only reports the text's length in cch; with a buffer the text is copied, cut to cch - 1
// characters, and cch becomes the length copied. An owner-drawn item has no text: setting
// MFT_OWNERDRAW with MIIM_TYPE drops it and dwTypeData is not read.
struct MENUITEMINFOA {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPSTR dwTypeData;
    UINT cch;
};
using LPMENUITEMINFOA = MENUITEMINFOA*;
inline constexpr UINT kMenuItemInfoSize32 = 44;

BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info);
BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOA* info);
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);

// Return the previous state (MF_CHECKED, or MF_GRAYED | MF_DISABLED bits), -1 for no item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
// -1 clears the default item.
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition);
UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags);

// The item's screen rectangle: a menu bar item of `window`'s menu, or an item of a popup
// while it is shown.
BOOL GetMenuItemRect(HWND window, HMENU menu, UINT position, LPRECT rect);

// The window's own copy of the system menu (Restore, Move, Minimize, a separator, Close),
// made on first use; items a program appends stay with it. `revert` TRUE drops the copy and
// returns null.
HMENU GetSystemMenu(HWND window, BOOL revert);

// Redraws the menu bar after its items have changed.
BOOL DrawMenuBar(HWND window);

// Menus from the module's resources (menu templates).
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);

// Popup tracking. The call returns once the menu has closed; the chosen command is posted to
// the owner as WM_COMMAND, or returned with TPM_RETURNCMD. The menu is kept on the screen.
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* ignored);
BOOL EndMenu();

// WM_MENUSELECT flags beside the item flags; WM_ENTERIDLE's source while a menu waits.
inline constexpr UINT MF_SYSMENU = 0x2000;
inline constexpr UINT MF_MOUSESELECT = 0x8000;
inline constexpr WPARAM MSGF_MENU = 2;

// WM_MENUCHAR answers, in the high word; the low word is the item position.
inline constexpr WORD MNC_IGNORE = 0;
inline constexpr WORD MNC_CLOSE = 1;
inline constexpr WORD MNC_EXECUTE = 2;
inline constexpr WORD MNC_SELECT = 3;

// Sent to a popup menu window after WM_CREATE and before it is sized; its answer is the
// window size the items need, MAKELRESULT(width, height).
inline constexpr UINT MN_SIZEWINDOW = 0x01E2;

// The class of popup menu windows.
inline constexpr const char* kPopupMenuClass = "#32768";

constexpr LRESULT MAKELRESULT(int low, int high) {
    return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(low), static_cast<WORD>(high)));
}
