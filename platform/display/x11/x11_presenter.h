#pragma once

// Puts a top-level surface's damaged rectangles on its X window. Each window keeps one image
// of what it shows, sized for the largest the window has been: a shared memory segment when
// the server is local and offers MIT-SHM (the server reads it in place), else an image in
// ordinary memory sent through the socket. Exposures are answered from that image alone.
//
// Presenting never waits for the server: a put into a segment asks for a completion event,
// and the image is written again only once the server said it has read it, which by the next
// paint it has nearly always done.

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
    // Puts the area again from the image, as the window last showed it.
    void Repaint(Window window, GC gc, const RECT& area);
    // The server's completion event for a put from a shared segment.
    void Completed(ShmSeg segment);
    // Whether an event of the connection is this presenter's completion.
    bool Owns(ShmSeg segment) const { return m_shared && segment == m_segment.shmseg; }

private:
    bool EnsureImage(int width, int height);
    bool MakeShared(int width, int height);
    bool MakePlain(int width, int height);
    void ReleaseImage();
    void WaitUntilRead();
    void CopyIn(const Surface& pixels, const RECT& area);
    void Put(Window window, GC gc, const RECT& area, bool last);

    const X11Connection& m_x;
    XImage* m_image = nullptr;
    bool m_shared = false;
    XShmSegmentInfo m_segment{};
    bool m_sharedFailed = false;
    int m_inFlight = 0;
    int m_shownWidth = 0; // the window's size at the last present
    int m_shownHeight = 0;
};
