/*
 * Opens drawing contexts on the surface of a window's root and brings their drawing to the screen
 * on release. OpenWindowContext clips to VisibleRegion, and each open context is noted in a
 * shared, locked table with the area it may touch. ReleaseDC takes the entry out, deletes the
 * context and then either presents that area or holds it for the running paint pass. BeginPaint
 * and EndPaint wrap the same path around the window's update region. Clip regions are in surface
 * coordinates throughout.
 */
#include "platform/base/threads.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface_dc.h"
#include "platform/user/display_driver.h"
#include "platform/user/held_presents.h"
#include "platform/user/message_api.h"
#include "platform/user/paint_api.h"
#include "platform/user/paint_internal.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_styles.h"

#include <map>
#include <mutex>

namespace {

// Contexts handed out by GetDC, GetWindowDC and BeginPaint, with what they may have changed,
// so that releasing one shows its drawing.
struct OpenContext {
    // Null for a screen context, which has nothing to present.
    HWND root;
    // The bounds of the clip: drawing cannot fall outside it, though it may cover less.
    RECT area; // surface coordinates
};

struct OpenContexts {
    std::mutex lock;
    std::map<HDC, OpenContext> contexts;
};

OpenContexts& Contexts() {
    static OpenContexts contexts;
    return contexts;
}

RECT Translated(const RECT& rect, POINT by) {
    return RECT{rect.left + by.x, rect.top + by.y, rect.right + by.x, rect.bottom + by.y};
}

// A child's windowRect is relative to its parent's client area, hence the shift by the client
// origin. Hidden children are left in, so the parent can draw where they would be.
void SubtractVisibleChildren(Region& region, const Window& window, POINT clientOrigin) {
    for (HWND handle : window.children) {
        auto child = FindWindowObject(handle);
        if (child && (child->style & WS_VISIBLE)) {
            region.Subtract(Translated(child->windowRect, clientOrigin));
        }
    }
}

void SubtractSiblingsAbove(Region& region, const Window& window, POINT parentClientOrigin) {
    auto parent = FindWindowObject(window.parent);
    if (!parent || IsTopLevel(window)) {
        return;
    }
    for (HWND handle : parent->children) {
        // Children are listed topmost first, so the walk stops at the window itself: in a list A,
        // B, C, window B loses A's area and keeps C's.
        if (handle == window.handle) {
            break;
        }
        auto sibling = FindWindowObject(handle);
        if (sibling && (sibling->style & WS_VISIBLE)) {
            region.Subtract(Translated(sibling->windowRect, parentClientOrigin));
        }
    }
}

HDC OpenSurfaceContext(HWND root, const std::shared_ptr<Surface>& surface, POINT origin,
                       const Region& clip) {
    HDC dc = CreateSurfaceDC(surface, origin, &clip);
    // A context that could not be created is not recorded, and the caller gets null.
    if (dc != nullptr) {
        auto& contexts = Contexts();
        std::lock_guard guard(contexts.lock);
        contexts.contexts[dc] = OpenContext{root, clip.Bounds()};
    }
    return dc;
}

// The screen is read back only where a copy out of it looks, when it looks: a capture under a
// popup reads its rectangle alone, and a context opened to measure text reads nothing.
HDC ScreenContext() {
    HDC dc = CreateReadThroughDC(
        [](const RECT& area, Surface& out) { return Display().ReadScreen(area, out); });
    if (dc != nullptr) {
        auto& contexts = Contexts();
        std::lock_guard guard(contexts.lock);
        // The null root makes ShowReleased skip it, while ReleaseDC can still find and delete it.
        contexts.contexts[dc] = OpenContext{nullptr, RECT{}};
    }
    return dc;
}

// A paint pass of the root's own thread shows its drawing when the whole tree is painted.
void ShowReleased(const OpenContext& context) {
    const RECT& area = context.area;
    // An empty area means the clip let no drawing through.
    if (context.root == nullptr || area.right <= area.left || area.bottom <= area.top) {
        return;
    }
    auto root = FindWindowObject(context.root);
    if (root && root->threadId == GetCurrentThreadId() && InPaintPass()) {
        HoldPresent(context.root, area);
    } else {
        PresentAreas(context.root, {area});
    }
}

} // namespace

// Starts from the window's own rectangle and climbs to the top-level window, cutting the region
// down at each level. If a parent's client area ends at surface x 110 and the child spans 90 to
// 150, only 90 to 110 remains.
Region VisibleRegion(const Window& window, bool wholeWindow) {
    POINT origin = OriginInRoot(window);
    RECT own = wholeWindow ? WindowLocalRect(window) : window.clientRect;
    Region region(Translated(own, origin));
    if (window.shape) {
        // Shapes are relative to their window, so a copy is moved into surface coordinates and the
        // window's own stays untouched.
        Region shape = *window.shape;
        shape.Translate(origin.x, origin.y);
        region.Intersect(shape);
    }
    POINT clientOrigin{origin.x + window.clientRect.left, origin.y + window.clientRect.top};
    if (window.style & WS_CLIPCHILDREN) {
        SubtractVisibleChildren(region, window, clientOrigin);
    }
    const Window* current = &window;
    while (!IsTopLevel(*current)) {
        auto parent = FindWindowObject(current->parent);
        if (!parent) {
            break;
        }
        POINT parentOrigin = OriginInRoot(*parent);
        POINT parentClient{parentOrigin.x + parent->clientRect.left,
                           parentOrigin.y + parent->clientRect.top};
        // Judged by the style of the window at this level, so siblings above an ancestor with
        // WS_CLIPSIBLINGS also hide the parts of its descendants they cover.
        if (current->style & WS_CLIPSIBLINGS) {
            SubtractSiblingsAbove(region, *current, parentClient);
        }
        region.Intersect(Translated(parent->clientRect, parentOrigin));
        if (parent->shape) {
            Region shape = *parent->shape;
            shape.Translate(parentOrigin.x, parentOrigin.y);
            region.Intersect(shape);
        }
        current = parent.get();
    }
    return region;
}

// Does nothing for a window that is gone, has no surface, or has no areas to show.
void PresentAreas(HWND root, const std::vector<RECT>& areas) {
    auto window = FindWindowObject(root);
    if (!window || !window->surface || areas.empty()) {
        return;
    }
    auto lock = LockDrawing();
    Display().PresentSurface(root, *window->surface, areas);
}

// The limit must be in surface coordinates, like the visible region it is intersected with.
// Returns null when the root has no surface.
HDC OpenWindowContext(Window& window, bool wholeWindow, const Region* limit) {
    Window* root = RootOf(window);
    if (root == nullptr || !root->surface) {
        return nullptr;
    }
    POINT origin = OriginInRoot(window);
    // The origin is where the context's (0, 0) falls: the client corner, or the window's own
    // corner for a whole-window context.
    if (!wholeWindow) {
        origin.x += window.clientRect.left;
        origin.y += window.clientRect.top;
    }
    Region clip = VisibleRegion(window, wholeWindow);
    if (limit != nullptr) {
        clip.Intersect(*limit);
    }
    return OpenSurfaceContext(root->handle, root->surface, origin, clip);
}

HDC GetDC(HWND handle) {
    if (handle == nullptr || IsDesktop(handle)) {
        return ScreenContext();
    }
    auto window = CheckWindow(handle);
    return window ? OpenWindowContext(*window, false, nullptr) : nullptr;
}

HDC GetWindowDC(HWND handle) {
    if (handle == nullptr || IsDesktop(handle)) {
        return ScreenContext();
    }
    auto window = CheckWindow(handle);
    return window ? OpenWindowContext(*window, true, nullptr) : nullptr;
}

// The context alone identifies the entry; the window argument is ignored. An unknown or already
// released context gives 0 and is not deleted.
int ReleaseDC(HWND, HDC dc) {
    OpenContext context{};
    {
        auto& contexts = Contexts();
        std::lock_guard guard(contexts.lock);
        auto found = contexts.contexts.find(dc);
        if (found == contexts.contexts.end()) {
            return 0;
        }
        context = found->second;
        // Removed before DeleteDC: once the handle is free, another thread could be given the same
        // value, and a late erase would drop that new entry.
        contexts.contexts.erase(found);
    }
    DeleteDC(dc);
    ShowReleased(context);
    return 1;
}

HDC BeginPaint(HWND handle, PAINTSTRUCT* paint) {
    auto window = CheckWindow(handle);
    if (!window || paint == nullptr) {
        return nullptr;
    }
    AssertOwnerThread(*window);
    // Comes before the update region is read, so anything the WM_NCPAINT handler invalidates is
    // part of this paint.
    SendNcPaintIfPending(*window);
    Region update = window->update;
    POINT origin = OriginInRoot(*window);
    // Taken before the shift: rcPaint is derived from window coordinates, while the clip needs
    // surface coordinates.
    RECT bounds = update.Bounds();
    update.Translate(origin.x, origin.y);
    bool erase = window->erasePending;
    // Emptied before WM_ERASEBKGND goes out, so whatever that handler invalidates is kept for the
    // next paint instead of being wiped here.
    window->update.Clear();
    window->erasePending = false;
    HDC dc = OpenWindowContext(*window, false, &update);
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    // From window to client coordinates: bounds {14, 33, 54, 63} with the client area at (4, 23)
    // give {10, 10, 50, 40}.
    paint->rcPaint =
        RECT{bounds.left - window->clientRect.left, bounds.top - window->clientRect.top,
             bounds.right - window->clientRect.left, bounds.bottom - window->clientRect.top};
    // Subtracting the client corner from empty bounds could leave stray coordinates, so an empty
    // update reports plain zeros.
    if (update.IsEmpty()) {
        paint->rcPaint = RECT{0, 0, 0, 0};
    }
    if (erase && dc != nullptr) {
        // A zero answer means the handler did not erase, so fErase asks the caller to do so.
        // Without a context nothing is sent and fErase stays FALSE.
        paint->fErase = SendMessageA(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
    }
    return dc;
}

BOOL EndPaint(HWND handle, const PAINTSTRUCT* paint) {
    // A BeginPaint that got no context leaves hdc null, so there is nothing to release.
    if (paint == nullptr || paint->hdc == nullptr) {
        return FALSE;
    }
    ReleaseDC(handle, paint->hdc);
    return TRUE;
}
