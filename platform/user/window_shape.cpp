/*
 * Gives a window a shape, or removes it when the region is null, then has the window and whatever
 * lay behind it repainted. The region is read before the window is touched, so a bad handle leaves
 * the old shape in place.
 */
#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/base/threads.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/regions.h"
#include "platform/user/position_api.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_internal.h"
#include "platform/user/window_styles.h"

int SetWindowRgn(HWND handle, HRGN region, BOOL redraw) {
    auto window = CheckWindow(handle);
    if (!window) {
        return 0;
    }
    if (window->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    std::optional<Region> shape;
    if (region != nullptr) {
        Region taken;
        if (!GetRegionOfHandle(region, taken)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
        shape = std::move(taken);
        // The window owns the region from here on; its handle is of no further use.
        DeleteObject(region);
    }
    // A child's new shape may uncover parts of its parent, which must then paint them.
    if ((window->style & WS_VISIBLE) && !IsTopLevel(*window)) {
        InvalidateParentArea(*window, window->windowRect);
    }
    window->shape = std::move(shape);
    if (IsTopLevel(*window)) {
        SyncSurface(*window);
    }
    // Changes no geometry; it runs the position messages for the new shape.
    SetWindowPosInternal(handle, nullptr, 0, 0, 0, 0,
                         SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                             (redraw ? 0 : SWP_NOREDRAW));
    if (redraw) {
        // Handlers run by the call above may have destroyed the window.
        if (auto again = FindWindowObject(handle)) {
            InvalidateWindowArea(*again, nullptr, true, true, true);
        }
    }
    return 1;
}
