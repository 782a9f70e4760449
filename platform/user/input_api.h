#pragma once

#include "platform/base/system_resource_ids.h"
#include "platform/user/messages.h"
#include "platform/user/user_structs.h"
#include "platform/user/virtual_keys.h"

// Activation, focus, capture, cursor, mouse tracking and key state.
//
// Each thread has an active top-level window and a focus window inside it; the foreground
// window is the active window the user works with. Activation sends WM_NCACTIVATE and
// WM_ACTIVATE to the window losing it, then to the window gaining it; the default handling of
// WM_ACTIVATE gives the focus to the activated window (WM_KILLFOCUS, then WM_SETFOCUS).

HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND window);
// The owned popup that was active last (an open dialog box), or the window itself.
HWND GetLastActivePopup(HWND window);
HWND GetFocus();
HWND SetFocus(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);

// While a window holds the capture, every mouse message goes to it in its client coordinates.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

// System cursors carry their id as the handle. LoadCursorA with a null module gives them;
// cursors from the program's resources come from the resource loader.
HCURSOR LoadCursorA(HINSTANCE module, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
BOOL GetCursorPos(POINT* point);

// Mouse tracking: WM_MOUSELEAVE when the pointer leaves the window's client area,
// WM_MOUSEHOVER when it has rested within the hover rectangle for the hover time. Each
// request ends when its message has been posted.
inline constexpr DWORD TME_HOVER = 0x00000001;
inline constexpr DWORD TME_LEAVE = 0x00000002;
inline constexpr DWORD TME_CANCEL = 0x80000000;
inline constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;
// The record as 32-bit programs size it (four 4-byte fields) is accepted beside our own; the
// fields are read from this layout either way.
inline constexpr DWORD kTrackMouseEventSize32 = 16;
BOOL _TrackMouseEvent(TRACKMOUSEEVENT* request);

// High bit set while the key is down, low bit toggled by every press.
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
UINT GetDoubleClickTime();
// Whether a key or mouse button is held, from the events routed so far.
bool IsKeyDown(UINT virtualKey);
