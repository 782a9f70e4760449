/*
 * Keeps the stacking order of windows and derives positions, roots and visibility from the parent
 * chain. Top-level windows sit in one process-wide list, front to back, guarded by a mutex;
 * children sit in their parent's own list, changed on the parent's thread. Adding, raising or
 * lowering a top-level window edits the list under the lock, releases it, and then passes a copy
 * of the order to the display.
 */
#include "platform/user/display_driver.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_styles.h"
#include "platform/user/z_order.h"

#include <algorithm>
#include <mutex>

namespace {

// The lock guards both vectors, and helpers ending in Locked expect it to be held. Stacking is
// decided by order; topmost just records membership.
struct TopLevelList {
    std::mutex lock;
    std::vector<HWND> order;
    std::vector<HWND> topmost; // the subset that stays above the rest
};

TopLevelList& List() {
    static TopLevelList list;
    return list;
}

bool IsTopmostLocked(const TopLevelList& list, HWND window) {
    return std::find(list.topmost.begin(), list.topmost.end(), window) != list.topmost.end();
}

void EraseFrom(std::vector<HWND>& order, HWND window) {
    order.erase(std::remove(order.begin(), order.end(), window), order.end());
}

// Index where a window of the given band goes when it is raised.
std::size_t BandTopLocked(const TopLevelList& list, bool topmost) {
    if (topmost) {
        return 0;
    }
    // Skips the leading topmost windows. With T1 and T2 topmost, raising B in [T1, T2, A, B] finds
    // index 2 and gives [T1, T2, B, A].
    std::size_t index = 0;
    while (index < list.order.size() && IsTopmostLocked(list, list.order[index])) {
        ++index;
    }
    return index;
}

std::vector<HWND> OwnedBy(const std::vector<HWND>& order, HWND owner) {
    std::vector<HWND> owned;
    for (HWND candidate : order) {
        auto window = FindWindowObject(candidate);
        if (window && window->owner == owner) {
            owned.push_back(candidate);
        }
    }
    return owned;
}

void RaiseLocked(TopLevelList& list, HWND window, int depth) {
    EraseFrom(list.order, window);
    std::size_t at = BandTopLocked(list, IsTopmostLocked(list, window));
    list.order.insert(list.order.begin() + static_cast<std::ptrdiff_t>(at), window);
    // Bounds the recursion should owners form a cycle.
    if (depth > 16) {
        return;
    }
    // Owned windows come along and stay above their owner, in their own order.
    auto owned = OwnedBy(list.order, window);
    // Each raise lands on top of the one before, so going backwards keeps the order: for owned [P,
    // Q], Q is raised first, then P, leaving P, Q, owner.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
        RaiseLocked(list, *it, depth + 1);
    }
}

} // namespace

std::vector<HWND> TopLevelOrder() {
    auto& list = List();
    std::lock_guard guard(list.lock);
    return list.order;
}

void AddTopLevel(HWND window, bool topmost) {
    auto& list = List();
    {
        std::lock_guard guard(list.lock);
        // Recorded before raising, because RaiseLocked picks the band from this membership.
        if (topmost) {
            list.topmost.push_back(window);
        }
        RaiseLocked(list, window, 0);
    }
    // Called after the lock is released: it takes the same non-recursive mutex through
    // TopLevelOrder and would deadlock inside the block.
    RestackDisplay();
}

void RemoveTopLevel(HWND window) {
    auto& list = List();
    std::lock_guard guard(list.lock);
    EraseFrom(list.order, window);
    EraseFrom(list.topmost, window);
}

void RaiseTopLevel(HWND window) {
    auto& list = List();
    {
        std::lock_guard guard(list.lock);
        // RaiseLocked inserts whatever it is given, so a window not in the list must be stopped
        // here.
        if (std::find(list.order.begin(), list.order.end(), window) == list.order.end()) {
            return;
        }
        RaiseLocked(list, window, 0);
    }
    RestackDisplay();
}

void LowerTopLevel(HWND window) {
    auto& list = List();
    {
        std::lock_guard guard(list.lock);
        // A topmost window keeps its place, since the end of the list lies below the ordinary
        // ones.
        if (IsTopmostLocked(list, window)) {
            return;
        }
        EraseFrom(list.order, window);
        list.order.push_back(window);
    }
    RestackDisplay();
}

void RestackDisplay() {
    Display().RestackSurfaces(TopLevelOrder());
}

std::vector<HWND> ChildrenOf(const Window& window) {
    if (IsDesktop(window.handle)) {
        return TopLevelOrder();
    }
    return window.children;
}

void RaiseChild(Window& parent, HWND child) {
    AssertOwnerThread(parent);
    EraseFrom(parent.children, child);
    parent.children.insert(parent.children.begin(), child);
}

void LowerChild(Window& parent, HWND child) {
    AssertOwnerThread(parent);
    EraseFrom(parent.children, child);
    parent.children.push_back(child);
}

// False for the desktop itself, whose parent is null; the walks below therefore test for the
// desktop separately.
bool IsTopLevel(const Window& window) {
    return IsDesktop(window.parent);
}

// Recurses with ClientScreenOrigin up to the top-level window, whose rectangle is already in
// screen coordinates. A child at (10, 10) in a window at (100, 50) whose client area starts at (4,
// 23) lands at (114, 83).
POINT WindowScreenOrigin(const Window& window) {
    POINT origin{window.windowRect.left, window.windowRect.top};
    if (!IsTopLevel(window) && window.parent != nullptr) {
        if (auto parent = FindWindowObject(window.parent)) {
            POINT parentClient = ClientScreenOrigin(*parent);
            origin.x += parentClient.x;
            origin.y += parentClient.y;
        }
    }
    return origin;
}

POINT ClientScreenOrigin(const Window& window) {
    POINT origin = WindowScreenOrigin(window);
    origin.x += window.clientRect.left;
    origin.y += window.clientRect.top;
    return origin;
}

RECT WindowScreenRect(const Window& window) {
    POINT origin = WindowScreenOrigin(window);
    return RECT{origin.x, origin.y, origin.x + RectWidth(window.windowRect),
                origin.y + RectHeight(window.windowRect)};
}

RECT WindowLocalRect(const Window& window) {
    return RECT{0, 0, RectWidth(window.windowRect), RectHeight(window.windowRect)};
}

RECT ClientInWindow(const Window& window) {
    return window.clientRect;
}

// The result is a non-owning pointer, so it must not be kept beyond the life of that window. If a
// parent cannot be found, the last window reached is the answer.
Window* RootOf(Window& window) {
    Window* current = &window;
    while (current && !IsTopLevel(*current) && !IsDesktop(current->handle)) {
        auto parent = FindWindowObject(current->parent);
        if (!parent) {
            return current;
        }
        current = parent.get();
    }
    return current;
}

POINT OriginInRoot(const Window& window) {
    POINT origin{0, 0};
    const Window* current = &window;
    while (current && !IsTopLevel(*current) && !IsDesktop(current->handle)) {
        auto parent = FindWindowObject(current->parent);
        if (!parent) {
            break;
        }
        // The top-level window's own position is left out: a child at (10, 10) under a client area
        // starting at (4, 23) gets (14, 33).
        origin.x += current->windowRect.left + parent->clientRect.left;
        origin.y += current->windowRect.top + parent->clientRect.top;
        current = parent.get();
    }
    return origin;
}

bool IsReallyVisible(const Window& window) {
    const Window* current = &window;
    while (current && !IsDesktop(current->handle)) {
        if (!(current->style & WS_VISIBLE)) {
            return false;
        }
        if (IsTopLevel(*current)) {
            return true;
        }
        auto parent = FindWindowObject(current->parent);
        // A window cut off from its parent counts as hidden.
        if (!parent) {
            return false;
        }
        current = parent.get();
    }
    return true;
}

// Right and bottom edges are excluded: a rectangle from 0 to 10 holds 9 but not 10, and an empty
// one holds nothing.
bool OffsetContains(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
           point.y < rect.bottom;
}
