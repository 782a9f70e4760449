#pragma once

#include "platform/user/messages.h"
#include "platform/user/user_structs.h"
#include "platform/user/window_styles.h"

// Window classes, window creation and destruction, window data, text and properties.
//
// A window belongs to the thread that created it: that thread receives its messages and is
// the only one that may change it. Any thread may post to it, send to it (the call waits for
// the owning thread), invalidate it and ask whether it exists.

// Class names are matched without regard to case. A class registered again under a name in
// use fails with ERROR_CLASS_ALREADY_EXISTS.
ATOM RegisterClassA(const WNDCLASSA* windowClass);
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA* windowClass);
int GetClassNameA(HWND window, LPSTR buffer, int size);

inline constexpr LONG ERROR_CLASS_ALREADY_EXISTS = 1410;
inline constexpr LONG ERROR_CLASS_DOES_NOT_EXIST = 1411;
inline constexpr LONG ERROR_CANNOT_FIND_WND_CLASS = 1407;
inline constexpr LONG ERROR_TLW_WITH_WSCHILD = 1406;

// For a child window `menu` is its id. The window receives WM_NCCREATE, WM_NCCALCSIZE,
// WM_CREATE, WM_SIZE and WM_MOVE, then is shown when the style has WS_VISIBLE. A window
// procedure that answers WM_NCCREATE with FALSE or WM_CREATE with -1 makes creation fail: the
// window is destroyed again and the result is null.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);

// Hides the window, destroys the windows it owns, sends WM_DESTROY to it and then to its
// children (each child's whole subtree before the next), then WM_NCDESTROY to the children
// and last to the window. Only the owning thread may destroy a window.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL IsChild(HWND parent, HWND window);
HWND GetParent(HWND window);
HWND SetParent(HWND window, HWND newParent);
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);

// Window data. The value is pointer-sized so that it can hold a window procedure on a 64-bit
// system; indexes from 0 reach the extra bytes the class asked for.
inline constexpr int GWL_WNDPROC = -4;
inline constexpr int GWL_HINSTANCE = -6;
inline constexpr int GWL_HWNDPARENT = -8;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWL_USERDATA = -21;
inline constexpr int GWL_ID = -12;
LONG_PTR GetWindowLongA(HWND window, int index);
LONG_PTR SetWindowLongA(HWND window, int index, LONG_PTR value);
inline LONG_PTR GetWindowLongPtrA(HWND window, int index) {
    return GetWindowLongA(window, index);
}
inline LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
    return SetWindowLongA(window, index, value);
}

inline constexpr int GCL_HBRBACKGROUND = -10;
inline constexpr int GCL_HCURSOR = -12;
inline constexpr int GCL_HICON = -14;
inline constexpr int GCL_STYLE = -26;
inline constexpr int GCL_WNDPROC = -24;
ULONG_PTR GetClassLongA(HWND window, int index);

int GetDlgCtrlID(HWND window);
HWND GetDlgItem(HWND dialog, int id);

// Calls a procedure taken from GWL_WNDPROC; how a replacement procedure passes messages on
// to the one it replaced.
LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

BOOL SetWindowTextA(HWND window, LPCSTR text);
int GetWindowTextA(HWND window, LPSTR buffer, int size);
int GetWindowTextLengthA(HWND window);

// Properties are named handles on a window; names are matched without regard to case. They
// stay readable through WM_NCDESTROY and go with the window.
BOOL SetPropA(HWND window, LPCSTR name, HANDLE value);
HANDLE GetPropA(HWND window, LPCSTR name);
HANDLE RemovePropA(HWND window, LPCSTR name);

// The menu bar of a top-level window; the frame keeps room for it.
HMENU GetMenu(HWND window);
BOOL SetMenu(HWND window, HMENU menu);
