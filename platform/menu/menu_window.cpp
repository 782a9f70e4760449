// A popup menu window goes through a fixed sequence of messages, which code that subclasses
// menu windows (from a WH_CALLWNDPROC hook that watches for the class "#32768") relies on:
//
//   WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE    creation, at size 0 x 0, still hidden
//   MN_SIZEWINDOW (0x01E2)                   the window measures its items (WM_MEASUREITEM to
//                                            the owner for owner-drawn ones) and answers
//                                            the size it needs; nothing is sized yet
//   WM_WINDOWPOSCHANGING, WM_NCCALCSIZE,     the sizing; whatever a subclassed procedure
//   WM_WINDOWPOSCHANGED                      changes in WINDOWPOS or in the new client
//                                            rectangle is what the window gets
//   WM_PRINT (PRF_NONCLIENT | PRF_CLIENT |   the opening image, taken while the window is
//     PRF_ERASEBKGND)                        still invisible; its WM_ERASEBKGND comes first,
//     WM_ERASEBKGND                          also while invisible, then the items are drawn
//                                            into the printed context (WM_DRAWITEM)
//   WM_SHOWWINDOW TRUE                       shown, without activation; the printed image
//                                            is its first content on the screen, whole,
//                                            frame included (a procedure that framed the
//                                            print may leave WM_NCPAINT to paint nothing)
//   WM_NCPAINT, WM_ERASEBKGND, WM_PAINT      the first painting on the screen, over it
//   ... selection changes repaint the client area (WM_ERASEBKGND, WM_PAINT)
//   WM_SHOWWINDOW FALSE                      hidden when the popup closes
//   WM_DESTROY, WM_NCDESTROY                 destroyed right after
//
// The frame is three pixels wide on every side; the client area holds the items exactly.
// The window has no border style: it draws its frame itself, and on X11 a popup without a
// caption or border is override-redirect, out of the window manager's hands.

#include "platform/menu/menu_window.h"

#include "platform/gdi/gdi.h"
#include "platform/menu/menu_paint.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/paint_api.h"
#include "platform/user/position_api.h"
#include "platform/user/window_api.h"

#include <algorithm>

namespace {

constexpr int kFrame = 3;

HMENU MenuOfWindow(HWND window) {
    return reinterpret_cast<HMENU>(GetWindowLongA(window, 0));
}

void PaintFrame(HWND window, HDC dc) {
    RECT rect{};
    GetWindowRect(window, &rect);
    RECT local{0, 0, rect.right - rect.left, rect.bottom - rect.top};
    FrameRect(dc, &local, GetSysColorBrush(COLOR_3DSHADOW));
    InflateRect(&local, -1, -1);
    FrameRect(dc, &local, GetSysColorBrush(COLOR_3DHILIGHT));
    InflateRect(&local, -1, -1);
    FrameRect(dc, &local, GetSysColorBrush(COLOR_MENU));
}

RECT ClientInWindow(HWND window) {
    RECT windowRect{};
    GetWindowRect(window, &windowRect);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    RECT client{};
    GetClientRect(window, &client);
    OffsetRect(&client, origin.x - windowRect.left, origin.y - windowRect.top);
    return client;
}

// WM_PRINT: the frame, then the background and the items with the client area's origin.
LRESULT Print(HWND window, HDC dc, LPARAM options) {
    if (options & PRF_NONCLIENT) {
        PaintFrame(window, dc);
    }
    RECT client = ClientInWindow(window);
    POINT previous{};
    OffsetViewportOrgEx(dc, client.left, client.top, &previous);
    if (options & PRF_ERASEBKGND) {
        SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    }
    if (options & PRF_CLIENT) {
        PaintPopupItems(MenuOfWindow(window), dc);
    }
    SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
    return 0;
}

LRESULT NcCalcSize(LPARAM lParam) {
    auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
    if (params != nullptr) {
        RECT& rect = params->rgrc[0];
        rect.left += kFrame;
        rect.top += kFrame;
        rect.right = std::max(rect.left, rect.right - kFrame);
        rect.bottom = std::max(rect.top, rect.bottom - kFrame);
    }
    return 0;
}

LRESULT SizeWindow(HWND window) {
    HMENU menu = MenuOfWindow(window);
    HWND owner = nullptr;
    WithMenu(menu, [&](MenuObject& object) { owner = object.owner; });
    SIZE size = LayoutPopup(menu, owner);
    return MAKELRESULT(size.cx + 2 * kFrame, size.cy + 2 * kFrame);
}

LRESULT PopupMenuProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongA(window, 0, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        return DefWindowProcA(window, message, wParam, lParam);
    }
    case WM_NCCALCSIZE:
        return NcCalcSize(lParam);
    case MN_SIZEWINDOW:
        return SizeWindow(window);
    case WM_NCPAINT: {
        HDC dc = GetWindowDC(window);
        PaintFrame(window, dc);
        ReleaseDC(window, dc);
        return 0;
    }
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_MENU));
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        PaintPopupItems(MenuOfWindow(window), dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_PRINT:
        return Print(window, reinterpret_cast<HDC>(wParam), lParam);
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void RegisterPopupClass() {
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        windowClass.style = CS_SAVEBITS;
        windowClass.lpfnWndProc = PopupMenuProc;
        windowClass.cbWndExtra = sizeof(LONG_PTR);
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kPopupMenuClass;
        RegisterClassA(&windowClass);
        return true;
    }();
    (void)registered;
}

// Keeps a `width` x `height` window whose corner was asked at `origin` on the screen: a menu
// that does not fit to the right or below opens to the left or above instead.
POINT Clamp(POINT origin, int avoidLeft, int width, int height) {
    SIZE screen = ScreenSize();
    int screenWidth = screen.cx;
    int screenHeight = screen.cy;
    POINT at = origin;
    if (at.x + width > screenWidth) {
        at.x = avoidLeft - width >= 0 ? avoidLeft - width : screenWidth - width;
    }
    if (at.y + height > screenHeight) {
        at.y = at.y - height >= 0 ? at.y - height : screenHeight - height;
    }
    at.x = std::max<LONG>(0, at.x);
    at.y = std::max<LONG>(0, at.y);
    return at;
}

POINT Align(POINT origin, UINT align, int width, int height) {
    if (align & TPM_RIGHTALIGN) {
        origin.x -= width;
    } else if (align & TPM_CENTERALIGN) {
        origin.x -= width / 2;
    }
    if (align & TPM_BOTTOMALIGN) {
        origin.y -= height;
    } else if (align & TPM_VCENTERALIGN) {
        origin.y -= height / 2;
    }
    return origin;
}

// The opening image: the window printed while still hidden, kept to be its first content on
// the screen.
class PrintedImage {
public:
    explicit PrintedImage(HWND window) {
        RECT placed{};
        GetWindowRect(window, &placed);
        m_width = std::max<LONG>(1, placed.right - placed.left);
        m_height = std::max<LONG>(1, placed.bottom - placed.top);
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        m_bitmap = CreateCompatibleBitmap(screen, m_width, m_height);
        ReleaseDC(nullptr, screen);
        m_old = SelectObject(m_dc, m_bitmap);
        SendMessageA(window, WM_PRINT, reinterpret_cast<WPARAM>(m_dc),
                     PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
    }
    ~PrintedImage() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    PrintedImage(const PrintedImage&) = delete;
    PrintedImage& operator=(const PrintedImage&) = delete;

    void ShowOn(HWND window) const {
        HDC target = GetWindowDC(window);
        BitBlt(target, 0, 0, m_width, m_height, m_dc, 0, 0, SRCCOPY);
        ReleaseDC(window, target);
    }

private:
    int m_width = 1;
    int m_height = 1;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

} // namespace

HWND ShowPopupWindow(HMENU menu, HWND owner, POINT origin, int avoidLeft, UINT align) {
    RegisterPopupClass();
    WithMenu(menu, [&](MenuObject& object) { object.owner = owner; });
    HWND window = CreateWindowExA(WS_EX_TOPMOST, kPopupMenuClass, "", WS_POPUP, 0, 0, 0, 0, owner,
                                  nullptr, nullptr, menu);
    if (window == nullptr) {
        return nullptr;
    }
    WithMenu(menu, [&](MenuObject& object) { object.window = window; });
    LRESULT size = SendMessageA(window, MN_SIZEWINDOW, 0, 0);
    int width = LOWORD(static_cast<DWORD_PTR>(size));
    int height = HIWORD(static_cast<DWORD_PTR>(size));
    POINT at = Clamp(Align(origin, align, width, height), avoidLeft, width, height);
    SetWindowPos(window, HWND_TOPMOST, at.x, at.y, width, height, SWP_NOACTIVATE);
    PrintedImage image(window);
    ShowWindow(window, SW_SHOWNA);
    image.ShowOn(window);
    UpdateWindow(window);
    return window;
}

void ClosePopupWindow(HMENU menu) {
    HWND window = nullptr;
    WithMenu(menu, [&](MenuObject& object) {
        window = object.window;
        object.window = nullptr;
        object.selected = -1;
    });
    if (window != nullptr && IsWindow(window)) {
        ShowWindow(window, SW_HIDE);
        DestroyWindow(window);
    }
}

void RefreshPopupWindow(HMENU menu) {
    HWND window = nullptr;
    WithMenu(menu, [&](MenuObject& object) { window = object.window; });
    if (window != nullptr) {
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
    }
}
