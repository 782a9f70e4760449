/*
 * Answers how windows relate: siblings, owners, ancestors, children, and which window lies under a
 * point. The lookups read the stacking lists and the parent and owner handles, resolving handles
 * through the window table as they go, so a handle whose window is gone is skipped or ends the
 * walk. Point searches run from the front of the stack, which makes the first match the one on
 * top.
 */
#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/user/foreign_windows.h"
#include "platform/user/position_api.h"
#include "platform/user/window_api.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_styles.h"
#include "platform/user/z_order.h"

#include <algorithm>

namespace {

HWND SiblingIn(const std::vector<HWND>& siblings, HWND handle, UINT relation);

HWND Sibling(const Window& window, UINT relation) {
    auto parent = FindWindowObject(window.parent);
    if (!parent) {
        return nullptr;
    }
    std::vector<HWND> siblings = IsDesktop(parent->handle) ? DesktopOrder() : ChildrenOf(*parent);
    return SiblingIn(siblings, window.handle, relation);
}

// First and last are answered without looking for the handle; the neighbours need it in the list.
// In [A, B, C], the next after B is C and the previous is A, while next after C and previous
// before A are null.
HWND SiblingIn(const std::vector<HWND>& siblings, HWND handle, UINT relation) {
    if (siblings.empty()) {
        return nullptr;
    }
    if (relation == GW_HWNDFIRST) {
        return siblings.front();
    }
    if (relation == GW_HWNDLAST) {
        return siblings.back();
    }
    auto at = std::find(siblings.begin(), siblings.end(), handle);
    if (at == siblings.end()) {
        return nullptr;
    }
    if (relation == GW_HWNDNEXT) {
        return at + 1 == siblings.end() ? nullptr : *(at + 1);
    }
    return at == siblings.begin() ? nullptr : *(at - 1);
}

bool PointInWindow(const Window& window, POINT screen) {
    RECT rect = WindowScreenRect(window);
    if (!OffsetContains(rect, screen)) {
        return false;
    }
    // The shape is kept in window coordinates: for a window at (100, 50), screen point (130, 60)
    // is tested as (30, 10).
    return !window.shape || window.shape->Contains(screen.x - rect.left, screen.y - rect.top);
}

// Expects the point to lie in the window already, so a child is not found where it sticks out of
// its parent. Hidden and disabled children are passed over, letting the point fall to a sibling
// below or to the parent itself.
HWND DeepestAt(const Window& window, POINT screen) {
    for (HWND child : window.children) {
        auto found = FindWindowObject(child);
        if (found && (found->style & WS_VISIBLE) && !(found->style & WS_DISABLED) &&
            PointInWindow(*found, screen)) {
            return DeepestAt(*found, screen);
        }
    }
    return window.handle;
}

} // namespace

HWND GetDesktopWindow() {
    return DesktopWindow().handle;
}

HWND GetWindow(HWND handle, UINT relation) {
    // Tested before CheckWindow, since such a handle is judged by IsLiveForeignWindow and not by
    // this process's window table.
    if (ForeignIdOf(handle)) {
        // Another process's window: it has siblings on the desktop and nothing else here.
        if (!IsLiveForeignWindow(handle)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        return relation == GW_CHILD || relation == GW_OWNER
                   ? nullptr
                   : SiblingIn(DesktopOrder(), handle, relation);
    }
    auto window = CheckWindow(handle);
    if (!window) {
        return nullptr;
    }
    switch (relation) {
    case GW_CHILD: {
        std::vector<HWND> children = IsDesktop(handle) ? DesktopOrder() : ChildrenOf(*window);
        return children.empty() ? nullptr : children.front();
    }
    case GW_OWNER:
        return window->owner;
    case GW_HWNDFIRST:
    case GW_HWNDLAST:
    case GW_HWNDNEXT:
    case GW_HWNDPREV:
        return Sibling(*window, relation);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HWND GetTopWindow(HWND window) {
    return GetWindow(window ? window : GetDesktopWindow(), GW_CHILD);
}

HWND GetAncestor(HWND handle, UINT flags) {
    auto window = FindWindowObject(handle);
    if (!window || IsDesktop(handle)) {
        return nullptr;
    }
    // For a top-level window this is the desktop's handle.
    if (flags == GA_PARENT) {
        return window->parent;
    }
    while (!IsTopLevel(*window)) {
        auto parent = FindWindowObject(window->parent);
        if (!parent) {
            break;
        }
        window = parent;
    }
    // Carries on from the top-level window through its owners. For a button in a dialog owned by a
    // main window, GA_ROOT gives the dialog and GA_ROOTOWNER the main window.
    if (flags == GA_ROOTOWNER) {
        while (window->owner != nullptr) {
            auto owner = FindWindowObject(window->owner);
            if (!owner) {
                break;
            }
            window = owner;
        }
    }
    return window->handle;
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM data) {
    for (HWND window : DesktopOrder()) {
        // The loop runs over a snapshot, and an earlier callback may have destroyed a window still
        // listed in it.
        if (IsWindow(window) && !callback(window, data)) {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM data) {
    auto window = CheckWindow(parent);
    if (!window) {
        return FALSE;
    }
    // Iterates over a copy because the callback may create, destroy or restack children, which
    // would invalidate iterators into the live list.
    for (HWND child : std::vector<HWND>(window->children)) {
        if (!IsWindow(child)) {
            continue;
        }
        if (!callback(child, data)) {
            return FALSE;
        }
        EnumChildWindows(child, callback, data);
    }
    return TRUE;
}

HWND WindowFromPoint(POINT point) {
    for (HWND top : TopLevelOrder()) {
        auto window = FindWindowObject(top);
        if (window && (window->style & WS_VISIBLE) && !window->minimized &&
            PointInWindow(*window, point)) {
            return DeepestAt(*window, point);
        }
    }
    return nullptr;
}

// The point is in the parent's client coordinates, as are the children's rectangles, so nothing is
// converted. Just direct children are tested, hidden and disabled ones included, and shapes play
// no part.
HWND ChildWindowFromPoint(HWND parent, POINT point) {
    auto window = CheckWindow(parent);
    if (!window) {
        return nullptr;
    }
    for (HWND child : window->children) {
        auto found = FindWindowObject(child);
        if (found && OffsetContains(found->windowRect, point)) {
            return child;
        }
    }
    RECT client{0, 0, RectWidth(window->clientRect), RectHeight(window->clientRect)};
    return OffsetContains(client, point) ? parent : nullptr;
}

bool WindowContainsScreenPoint(const Window& window, POINT screen) {
    return PointInWindow(window, screen);
}
