/*
 * Keeps a window's pixel buffer and its counterpart on the display in step with the window's
 * fields. CreateSurfaceFor makes both, SyncSurface then carries size, place, shape, title and
 * visibility over, and DestroySurface drops both. All three run on the window's owner thread; a
 * null surface pointer marks a window that has none.
 */
#include "platform/gdi/surface_dc.h"
#include "platform/user/display_driver.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_internal.h"
#include "platform/user/window_styles.h"

namespace {

// The tool style wins over the rest. WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so a popup
// with either of them is already Normal.
SurfaceKind KindOf(const Window& window) {
    if (window.exStyle & WS_EX_TOOLWINDOW) {
        return SurfaceKind::Tool;
    }
    return (window.style & WS_POPUP) && !(window.style & WS_CAPTION) ? SurfaceKind::Popup
                                                                     : SurfaceKind::Normal;
}

// A window that appears starts with what the screen shows under it, so that whatever it
// does not paint (a shadow margin darkened in place) keeps the pixels that were there.
void StartFromScreen(Window& window) {
    Surface under;
    if (!Display().ReadScreen(window.windowRect, under)) {
        return;
    }
    auto lock = LockDrawing();
    // A read of another size is not copied, and the surface's own pixels are presented instead.
    if (under.Width() == window.surface->Width() && under.Height() == window.surface->Height()) {
        *window.surface = under;
    }
    Display().PresentSurface(window.handle, *window.surface,
                             {RECT{0, 0, window.surface->Width(), window.surface->Height()}});
}

} // namespace

void CreateSurfaceFor(Window& window) {
    AssertOwnerThread(window);
    RECT rect = window.windowRect;
    window.surface = std::make_shared<Surface>(RectWidth(rect), RectHeight(rect), 0xFFFFFFFFu);
    SurfaceDesc desc{rect,        KindOf(window), (window.exStyle & WS_EX_TOPMOST) != 0,
                     window.text, window.owner,   (window.exStyle & WS_EX_APPWINDOW) != 0};
    Display().CreateSurface(window.handle, desc);
}

void SyncSurface(Window& window) {
    AssertOwnerThread(window);
    if (!window.surface) {
        return;
    }
    RECT rect = window.windowRect;
    if (window.surface->Width() != RectWidth(rect) ||
        window.surface->Height() != RectHeight(rect)) {
        window.surface->Resize(RectWidth(rect), RectHeight(rect), 0xFFFFFFFFu);
    }
    Display().PlaceSurface(window.handle, rect);
    std::vector<RECT> shape = window.shape ? window.shape->Rects() : std::vector<RECT>{};
    Display().ShapeSurface(window.handle, window.shape.has_value(), shape);
    Display().SetSurfaceTitle(window.handle, window.text);
    bool shown = (window.style & WS_VISIBLE) && !window.minimized;
    // Only a change acts, so repeated syncs do not overwrite the window's pixels again. A visible
    // window that gets minimized has shown false and surfaceShown true, and takes the minimize
    // branch instead of being hidden.
    if (shown != window.surfaceShown) {
        window.surfaceShown = shown;
        if (shown) {
            // The screen is read before the window is shown, while its own pixels do not yet cover
            // what lies under it.
            StartFromScreen(window);
        }
        if (!shown && window.minimized && (window.style & WS_VISIBLE)) {
            Display().MinimizeSurface(window.handle);
        } else {
            Display().ShowSurface(window.handle, shown);
        }
    }
}

void DestroySurface(Window& window) {
    AssertOwnerThread(window);
    if (window.surface) {
        Display().DestroySurface(window.handle);
        window.surface.reset();
    }
}
