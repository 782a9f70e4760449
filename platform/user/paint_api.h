#pragma once

#include "platform/user/messages.h"
#include "platform/user/user_structs.h"

// Update regions and painting.
//
// Invalidating marks part of a window's client area for painting; WM_PAINT comes once the
// thread's queue has nothing more urgent, parents before their children. InvalidateRect may be
// called from any thread: the window's own thread applies it and wakes to paint. A parent
// without WS_CLIPCHILDREN passes its invalidation on to the children under it, so that a child
// painted over by its parent paints again afterwards.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
// Paints the window and then its children at once if they have anything to paint.
BOOL UpdateWindow(HWND window);

inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_INTERNALPAINT = 0x0002;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_VALIDATE = 0x0008;
inline constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
inline constexpr UINT RDW_NOERASE = 0x0020;
inline constexpr UINT RDW_NOCHILDREN = 0x0040;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
inline constexpr UINT RDW_UPDATENOW = 0x0100;
inline constexpr UINT RDW_ERASENOW = 0x0200;
inline constexpr UINT RDW_FRAME = 0x0400;
inline constexpr UINT RDW_NOFRAME = 0x0800;
// A region, when given, stands for the rectangle (client coordinates).
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);
BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase);

// Painting contexts draw into the top-level window's surface, clipped to the window's visible
// part: its client area (GetDC, BeginPaint) or whole rectangle (GetWindowDC) within its
// ancestors' client areas and shapes, without its children when it has WS_CLIPCHILDREN and
// without the siblings above it when it has WS_CLIPSIBLINGS. What is drawn reaches the screen
// when the context is released. GetDC(NULL) gives a context over a copy of the screen taken
// at that moment, for reading the screen back.
struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
// Sends WM_NCPAINT if the frame is due, takes the update region as the context's clip and
// empties it, and sends WM_ERASEBKGND when the invalidation asked for erasing (fErase is then
// TRUE if the window left the background to the caller).
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
HDC GetDC(HWND window);
HDC GetWindowDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
