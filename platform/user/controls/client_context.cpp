#include "platform/user/controls/client_context.h"

#include "platform/gdi/dc.h"
#include "platform/gdi/surface_dc.h"
#include "platform/user/display_driver.h"
#include "platform/user/paint_api.h"
#include "platform/user/window_geometry.h"

namespace {

// The part of the root surface a window's client area may touch: its client rectangle cut by
// the client rectangles of all its ancestors.
RECT VisibleClientInRoot(Window& window) {
    POINT origin = OriginInRoot(window);
    RECT client = ClientInWindow(window);
    RECT visible{origin.x + client.left, origin.y + client.top, origin.x + client.right,
                 origin.y + client.bottom};
    Window* current = &window;
    while (current && !IsTopLevel(*current) && !IsDesktop(current->handle)) {
        auto parent = FindWindowObject(current->parent);
        if (!parent) {
            break;
        }
        POINT parentOrigin = OriginInRoot(*parent);
        RECT parentClient = ClientInWindow(*parent);
        visible.left = std::max(visible.left, parentOrigin.x + parentClient.left);
        visible.top = std::max(visible.top, parentOrigin.y + parentClient.top);
        visible.right = std::min(visible.right, parentOrigin.x + parentClient.right);
        visible.bottom = std::min(visible.bottom, parentOrigin.y + parentClient.bottom);
        current = parent.get();
    }
    if (visible.right < visible.left) {
        visible.right = visible.left;
    }
    if (visible.bottom < visible.top) {
        visible.bottom = visible.top;
    }
    return visible;
}

} // namespace

ClientContext::ClientContext(HWND window, Purpose purpose) : m_window(window) {
    auto object = FindWindowObject(window);
    if (!object) {
        return;
    }
    if (purpose == Purpose::Paint) {
        ValidateRect(window, nullptr);
    }
    RECT client = ClientInWindow(*object);
    m_client = RECT{0, 0, client.right - client.left, client.bottom - client.top};
    Window* root = RootOf(*object);
    if (!root || !root->surface || !IsReallyVisible(*object)) {
        return;
    }
    m_root = root->handle;
    POINT origin = OriginInRoot(*object);
    origin.x += client.left;
    origin.y += client.top;
    m_damage = VisibleClientInRoot(*object);
    Region clip(m_damage);
    m_dc = CreateSurfaceDC(root->surface, origin, &clip);
}

ClientContext::~ClientContext() {
    if (!m_dc) {
        return;
    }
    DeleteDC(m_dc);
    auto root = FindWindowObject(m_root);
    if (root && root->surface && m_damage.right > m_damage.left && m_damage.bottom > m_damage.top) {
        auto lock = LockDrawing();
        Display().PresentSurface(m_root, *root->surface, {m_damage});
    }
}
