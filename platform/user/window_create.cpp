/*
 * Builds windows and takes them apart, sending the messages each stage owes the window procedure.
 * Creation goes from class lookup through a Window object, a registered handle and a place in the
 * tree to the creation messages and, if asked, showing; a refusal leads into ordinary destruction.
 * Destruction flags the subtree first, deals with owned windows, focus, activation and capture,
 * then walks the tree twice, parents first and then children first. Messages can re-enter these
 * functions, so shared pointers keep objects alive and handles are looked up again.
 */
#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/base/threads.h"
#include "platform/user/foreign_windows.h"
#include "platform/user/input_api.h"
#include "platform/user/input_router.h"
#include "platform/user/message_api.h"
#include "platform/user/position_api.h"
#include "platform/user/thread_queue.h"
#include "platform/user/window_api.h"
#include "platform/user/window_classes.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_internal.h"
#include "platform/user/window_styles.h"
#include "platform/user/z_order.h"

#include <algorithm>
#include <unistd.h>

namespace {

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

// A default x also decides y, and a default width also decides the height, whatever was passed for
// them. With both defaulted, an overlapped window gets {40, 40, 680, 520}, while a popup or child
// gets an empty rectangle at 0, 0.
RECT InitialRect(DWORD style, int x, int y, int width, int height) {
    bool overlapped = !(style & (WS_CHILD | WS_POPUP));
    if (x == CW_USEDEFAULT) {
        x = overlapped ? 40 : 0;
        y = overlapped ? 40 : 0;
    }
    if (width == CW_USEDEFAULT) {
        width = overlapped ? kDefaultWidth : 0;
        height = overlapped ? kDefaultHeight : 0;
    }
    // Negative sizes become 0, so right and bottom never fall before left and top.
    width = std::max(width, 0);
    height = std::max(height, 0);
    return RECT{x, y, x + width, y + height};
}

std::shared_ptr<Window> MakeWindow(std::shared_ptr<const WindowClass> windowClass, DWORD exStyle,
                                   DWORD style, HWND parent, HMENU menu, HINSTANCE instance) {
    auto window = std::make_shared<Window>();
    window->threadId = GetCurrentThreadId();
    window->queue = CurrentQueueShared();
    // The procedure is copied into the window, so replacing it later through GWL_WNDPROC affects
    // this window and not its class. This and the extra byte count are read before windowClass is
    // moved from below.
    window->procedure = windowClass->procedure;
    window->extraBytes.assign(static_cast<std::size_t>(windowClass->windowExtra), 0);
    window->windowClass = std::move(windowClass);
    if (!(style & (WS_CHILD | WS_POPUP))) {
        style |= WS_CLIPSIBLINGS | WS_CAPTION;
    }
    // WS_CAPTION is made of two bits, so the whole mask is compared; a border alone does not count
    // as a caption.
    if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_DLGFRAME) ||
        (exStyle & WS_EX_DLGMODALFRAME)) {
        exStyle |= WS_EX_WINDOWEDGE;
    }
    // The window starts out hidden even if WS_VISIBLE was asked for. CreateWindowExA tests the
    // caller's style once the creation messages are through and shows it then.
    window->style = style & ~WS_VISIBLE;
    window->exStyle = exStyle;
    window->instance = instance;
    if (style & WS_CHILD) {
        window->parent = parent;
        // For a child the menu argument carries the control id, which GetDlgItem compares later.
        window->id = reinterpret_cast<LONG_PTR>(menu);
    } else {
        window->parent = DesktopWindow().handle;
        // An owner is a top-level window: passing a button as parent makes the window that
        // contains the button the owner.
        window->owner = parent ? GetAncestor(parent, GA_ROOT) : nullptr;
        window->menu = menu;
    }
    return window;
}

void LinkIntoTree(Window& window) {
    if (IsTopLevel(window)) {
        AddTopLevel(window.handle, (window.exStyle & WS_EX_TOPMOST) != 0);
        CreateSurfaceFor(window);
    } else if (auto parent = FindWindowObject(window.parent)) {
        // New children go to the front, so the list runs from the newest to the oldest until
        // something reorders it.
        parent->children.insert(parent->children.begin(), window.handle);
    }
}

void UnlinkFromTree(Window& window) {
    if (IsTopLevel(window)) {
        RemoveTopLevel(window.handle);
        DestroySurface(window);
        // Restacking comes after the handle has left the order, so the display is arranged without
        // it.
        RestackDisplay();
    } else if (auto parent = FindWindowObject(window.parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window.handle),
                       siblings.end());
    }
}

// Sends the creation messages; false when the procedure refused the window.
bool SendCreationMessages(Window& window, CREATESTRUCTA& create) {
    HWND handle = window.handle;
    auto createParam = reinterpret_cast<LPARAM>(&create);
    // The procedure may destroy the window while handling a message, so its answer alone is not
    // enough and the handle is checked again. The reference stays valid because CreateWindowExA
    // holds a shared pointer.
    if (!SendMessageA(handle, WM_NCCREATE, 0, createParam) || !IsWindow(handle)) {
        return false;
    }
    // The procedure receives the window rectangle and shrinks it to the client area. The result is
    // then made relative to the window's corner: a window at {100, 50, 300, 250} answered with
    // {104, 70, 296, 246} stores {4, 20, 196, 196}.
    RECT client = window.windowRect;
    SendMessageA(handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    window.clientRect =
        RECT{client.left - window.windowRect.left, client.top - window.windowRect.top,
             client.right - window.windowRect.left, client.bottom - window.windowRect.top};
    if (SendMessageA(handle, WM_CREATE, 0, createParam) == -1 || !IsWindow(handle)) {
        return false;
    }
    window.created = true;
    SendMessageA(handle, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(RectWidth(window.clientRect), RectHeight(window.clientRect)));
    // Adding the two origins turns the window-relative client corner back into the coordinates of
    // windowRect.
    SendMessageA(handle, WM_MOVE, 0,
                 MAKELPARAM(window.windowRect.left + window.clientRect.left,
                            window.windowRect.top + window.clientRect.top));
    return true;
}

void SendDestroyPreorder(HWND handle) {
    SendMessageA(handle, WM_DESTROY, 0, 0);
    if (auto window = FindWindowObject(handle)) {
        // The list is copied because a WM_DESTROY handler may change the children while the walk
        // is under way.
        for (HWND child : std::vector<HWND>(window->children)) {
            SendDestroyPreorder(child);
        }
    }
}

// Runs after WM_NCDESTROY, which is why properties are still readable in that message.
// Unregistering comes last; from then on the handle finds no object, and the caller's shared
// pointer alone need keep this reference valid.
void ReleaseWindow(Window& window) {
    KillWindowTimers(window.handle);
    ForgetInputWindow(window.handle);
    UnlinkFromTree(window);
    window.properties.clear();
    UnregisterWindowObject(window.handle);
}

void SendNcDestroyPostorder(HWND handle) {
    auto window = FindWindowObject(handle);
    if (!window) {
        return;
    }
    // Each child removes itself from this window's list when it is released, so the walk needs a
    // copy. Children go first, while their parent can still be looked up for that removal.
    for (HWND child : std::vector<HWND>(window->children)) {
        SendNcDestroyPostorder(child);
    }
    SendMessageA(handle, WM_NCDESTROY, 0, 0);
    ReleaseWindow(*window);
}

// Flags the whole subtree before any destroy message goes out. A handler that calls DestroyWindow
// on a window already in it then gets TRUE at once instead of starting a second teardown.
void MarkDestroying(Window& window) {
    AssertOwnerThread(window);
    window.destroying = true;
    for (HWND child : window.children) {
        if (auto found = FindWindowObject(child)) {
            MarkDestroying(*found);
        }
    }
}

void DestroyOwnedWindows(HWND owner) {
    for (HWND candidate : TopLevelOrder()) {
        auto window = FindWindowObject(candidate);
        // Owned windows of other threads are passed over, since DestroyWindow would refuse them
        // here.
        if (window && window->owner == owner && !window->destroying &&
            window->threadId == GetCurrentThreadId()) {
            DestroyWindow(candidate);
        }
    }
}

bool FocusIsInside(HWND root) {
    for (HWND focus = GetFocus(); focus != nullptr; focus = GetParent(focus)) {
        if (focus == root) {
            return true;
        }
    }
    return false;
}

} // namespace

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    auto windowClass = FindWindowClass(className);
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    // A child needs a live parent. The error tells a missing parent from a dead one; for other
    // windows the parent is optional but must exist if given.
    if ((style & WS_CHILD) && (parent == nullptr || !IsWindow(parent))) {
        SetLastError(parent == nullptr ? ERROR_TLW_WITH_WSCHILD : ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (parent != nullptr && !IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    auto window = MakeWindow(windowClass, exStyle, style, parent, menu, instance);
    window->windowRect = InitialRect(style, x, y, width, height);
    window->clientRect = WindowLocalRect(*window);
    HWND handle = RegisterWindowObject(window);
    if (handle == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    ClaimInputThread();
    LinkIntoTree(*window);

    // The procedure sees the rectangle with defaults resolved, but the style as the caller passed
    // it, without the bits MakeWindow added.
    CREATESTRUCTA create{param,
                         instance,
                         menu,
                         parent,
                         RectHeight(window->windowRect),
                         RectWidth(window->windowRect),
                         window->windowRect.top,
                         window->windowRect.left,
                         static_cast<LONG>(style),
                         windowName,
                         className,
                         exStyle};
    if (!SendCreationMessages(*window, create)) {
        // A procedure may have destroyed the window itself before refusing, in which case nothing
        // is left to destroy.
        if (IsWindow(handle)) {
            DestroyWindow(handle);
        }
        return nullptr;
    }
    if (style & WS_VISIBLE) {
        ShowWindow(handle, SW_SHOW);
    }
    return handle;
}

BOOL DestroyWindow(HWND handle) {
    auto window = CheckWindow(handle);
    if (!window || IsDesktop(handle)) {
        return FALSE;
    }
    if (window->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (window->destroying) {
        return TRUE;
    }
    // The area is given up while the window is still whole: a top-level window is hidden, and a
    // child has its parent repaint the place it covered.
    if (IsTopLevel(*window) && (window->style & WS_VISIBLE)) {
        SetWindowPosInternal(handle, nullptr, 0, 0, 0, 0,
                             SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                                 SWP_NOACTIVATE);
    } else if (!IsTopLevel(*window) && (window->style & WS_VISIBLE)) {
        InvalidateParentArea(*window, window->windowRect);
    }
    MarkDestroying(*window);
    DestroyOwnedWindows(handle);
    // Focus is traced upward through GetParent, so this has to happen before any window in the
    // chain is released.
    if (FocusIsInside(handle)) {
        SetFocusInternal(nullptr);
    }
    if (GetActiveWindow() == handle) {
        ActivateNextAfter(handle);
    }
    if (GetCapture() == handle) {
        ReleaseCapture();
    }
    SendDestroyPreorder(handle);
    SendNcDestroyPostorder(handle);
    return TRUE;
}

BOOL IsWindow(HWND window) {
    return FindWindowObject(window) != nullptr || IsLiveForeignWindow(window);
}

BOOL IsChild(HWND parent, HWND window) {
    for (HWND current = GetParent(window); current != nullptr; current = GetParent(current)) {
        if (current == parent) {
            return TRUE;
        }
    }
    return FALSE;
}

HWND GetParent(HWND handle) {
    auto window = FindWindowObject(handle);
    if (!window) {
        return nullptr;
    }
    if (window->style & WS_CHILD) {
        return window->parent;
    }
    // A window without WS_CHILD reports its owner, not the desktop stored as its parent, so upward
    // walks end at a window without an owner.
    return window->owner;
}

DWORD GetWindowThreadProcessId(HWND handle, DWORD* processId) {
    auto window = CheckWindow(handle);
    if (!window) {
        return 0;
    }
    if (processId != nullptr) {
        *processId = static_cast<DWORD>(getpid());
    }
    return window->threadId;
}
