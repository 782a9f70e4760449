#pragma once

#include "platform/base/win_types.h"

// Icons in the desktop's notification area.
//
// An icon is known by its owner window and id. Its owner receives the callback message with
// wParam = the id and lParam = the mouse message the user made on the icon (WM_MOUSEMOVE,
// WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP, ...), in the
// order the original system sends them: a click is a move, a down and an up; a double-click
// adds the double-click message and a second up.
//
// Where the icon goes follows the desktop while the icon lives:
// - a StatusNotifierItem, when the session bus has a StatusNotifierWatcher with a host
//   registered (the panels of KDE, GNOME with the AppIndicator extension, XFCE, Cinnamon, MATE,
//   LXQt, Waybar). The item is driven by the message loop of the thread that added it, which
//   must also own the owner window and make every later call for the icon. The host's Activate
//   is a double-click, SecondaryActivate a middle click, ContextMenu a right click; a host that
//   draws the popup itself is given the menu the owner tracks in answer to a right click
//   (learnt before the item registers, and again before the host shows it), and the entry
//   chosen there comes back as WM_COMMAND to the window that tracked it;
// - else the display's own notification area: an XEmbed system tray on X11 (docking again
//   when the tray restarts, or when it appears after the program), the virtual one of the
//   headless display.
// An item moves to the display when its host goes (or the watcher has none) and back when a
// host registers. NIM_ADD never waits for a host: on X11 without any tray the icon is pending
// until one starts (said once on stderr), and NIM_ADD succeeds. It fails only when the display
// has no notification area at all and there is no session bus either.
struct NOTIFYICONDATAA {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    CHAR szTip[64];
};
// The size programs put in cbSize: the record of the original 32-bit system. The size of the
// record here is accepted as well.
inline constexpr DWORD NOTIFYICONDATAA_V1_SIZE = 88;

inline constexpr DWORD NIM_ADD = 0;
inline constexpr DWORD NIM_MODIFY = 1;
inline constexpr DWORD NIM_DELETE = 2;

inline constexpr UINT NIF_MESSAGE = 1;
inline constexpr UINT NIF_ICON = 2;
inline constexpr UINT NIF_TIP = 4;

// NIM_ADD: a second add of the same owner and id fails. NIM_MODIFY changes what uFlags names.
// NIM_DELETE removes the icon (uFlags is not read). The tip is read up to its first zero, at
// most 63 characters. Failures leave the reason as the last error: ERROR_INVALID_PARAMETER for
// a bad record or message, ERROR_INVALID_WINDOW_HANDLE for an owner that is no window,
// ERROR_FILE_NOT_FOUND for an icon that is not there, ERROR_NOT_SUPPORTED when no host takes
// it, ERROR_INVALID_THREAD_ID for a bus-hosted icon changed from another thread.
BOOL Shell_NotifyIconA(DWORD message, NOTIFYICONDATAA* data);
