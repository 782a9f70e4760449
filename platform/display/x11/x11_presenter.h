#pragma once

// Puts a top-level surface's damaged rectangles on its X window. Through a shared memory
// segment when the server is local and offers MIT-SHM (no copy through the socket), else with
// XPutImage straight from the surface's pixels.

#include "platform/base/win_types.h"
#include "platform/display/x11/x11_connection.h"
#include "platform/display/x11/x11_headers.h"
#include "platform/gdi/surface.h"

#include <vector>

class X11Presenter {
public:
    explicit X11Presenter(const X11Connection& connection) : m_x(connection) {}
    ~X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    void Present(Window window, GC gc, const Surface& pixels, const std::vector<RECT>& damage);

private:
    bool EnsureShared(int width, int height);
    void ReleaseShared();
    void PutPlain(Window window, GC gc, const Surface& pixels, const RECT& area);

    const X11Connection& m_x;
    XShmSegmentInfo m_segment{};
    XImage* m_shared = nullptr;
    bool m_sharedFailed = false;
};
