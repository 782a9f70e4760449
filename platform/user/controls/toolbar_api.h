#pragma once

// The toolbar control ("ToolbarWindow32"): a row of command buttons with images from an image
// list. The layer's CToolBar keeps its buttons here, so that code which only knows a window
// (the XP-look menus find their item images this way) can ask a toolbar which image a command
// has. The image list belongs to whoever set it; the control only refers to it.

#include "platform/gdi/gdi_types.h"
#include "platform/user/messages.h"

inline constexpr const char* kToolbarClass = "ToolbarWindow32";

inline constexpr UINT TB_ADDBUTTONSA = WM_USER + 20;
inline constexpr UINT TB_BUTTONCOUNT = WM_USER + 24;
inline constexpr UINT TB_BUTTONSTRUCTSIZE = WM_USER + 30;
inline constexpr UINT TB_SETIMAGELIST = WM_USER + 48;
inline constexpr UINT TB_GETIMAGELIST = WM_USER + 49;
inline constexpr UINT TB_DELETEBUTTON = WM_USER + 22;
inline constexpr UINT TB_GETBUTTONINFOA = WM_USER + 65;
inline constexpr UINT TB_GETBUTTONINFO = TB_GETBUTTONINFOA;

inline constexpr BYTE TBSTYLE_BUTTON = 0x00;
inline constexpr BYTE TBSTYLE_SEP = 0x01;
inline constexpr BYTE TBSTATE_ENABLED = 0x04;

// One button as TB_ADDBUTTONS takes it.
struct TBBUTTON {
    int iBitmap; // image index; for a separator its width
    int idCommand;
    BYTE fsState;
    BYTE fsStyle;
    DWORD_PTR dwData;
    INT_PTR iString;
};

inline constexpr DWORD TBIF_IMAGE = 0x00000001;
inline constexpr DWORD TBIF_TEXT = 0x00000002;
inline constexpr DWORD TBIF_STATE = 0x00000004;
inline constexpr DWORD TBIF_STYLE = 0x00000008;
inline constexpr DWORD TBIF_LPARAM = 0x00000010;
inline constexpr DWORD TBIF_COMMAND = 0x00000020;
inline constexpr DWORD TBIF_SIZE = 0x00000040;
inline constexpr DWORD TBIF_BYINDEX = 0x80000000;

// What TB_GETBUTTONINFO fills for the button whose command is wParam (or, with TBIF_BYINDEX,
// at index wParam); the answer is the button's index or -1. cbSize is the record's size here
// or 32, its size on the 32-bit system the programs were written for (where lParam and
// pszText are 4 bytes); both are accepted, since callers here always pass this record. Any
// other size is refused with -1.
struct TBBUTTONINFOA {
    UINT cbSize;
    DWORD dwMask;
    int idCommand;
    int iImage;
    BYTE fsState;
    BYTE fsStyle;
    WORD cx;
    DWORD_PTR lParam;
    LPSTR pszText;
    int cchText;
};
using LPTBBUTTONINFOA = TBBUTTONINFOA*;
inline constexpr UINT kToolbarButtonInfoSize32 = 32;

void RegisterToolbarControl();
