/*
 * Shows the layer's surfaces as X windows and carries changes to them to the server. CreateSurface
 * makes the window and its record in m_surfaces; the placing, showing, shaping and presenting
 * methods then find that record, update it and send the matching requests. One lock guards the
 * records, the stacking order, the current cursor and the tray. FindLocked answers null once the
 * connection has failed, which turns later calls into no-ops. The constructor gathers the X
 * socket, a wake-up pipe and the shutdown signals behind one epoll descriptor for the UI thread to
 * wait on.
 */
#include "platform/display/x11/x11_display.h"

#include "platform/display/x11/x11_display_factory.h"
#include "platform/display/x11/x11_screen_reader.h"
#include "platform/display/x11/x11_window_lookup.h"
#include "platform/display/x11/x11_wm_hints.h"
#include "platform/gdi/system_metrics.h"
#include "platform/user/cursor_picture.h"
#include "platform/user/shutdown_signals.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/epoll.h>
#include <thread>
#include <unistd.h>

namespace {

// Selected on each window as CreateSurface makes it; the server does not report an input or
// exposure event whose bit is absent here.
constexpr long kEventMask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                            ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                            LeaveWindowMask | FocusChangeMask | StructureNotifyMask;

// A negative descriptor is skipped, so a pipe that could not be made leaves the other sources
// watched. The descriptor travels in the event data, which tells a waiter which source woke it.
void WatchFd(int pollFd, int fd) {
    if (fd < 0) {
        return;
    }
    epoll_event watch{};
    watch.events = EPOLLIN;
    watch.data.fd = fd;
    epoll_ctl(pollFd, EPOLL_CTL_ADD, fd, &watch);
}

} // namespace

// The constructor cannot return a failure, so it stops early instead and Usable tells the outcome;
// the caller gets null rather than a half-made display.
std::unique_ptr<DisplayDriver> CreateX11Display() {
    auto display = std::make_unique<X11Display>();
    if (!display->Usable()) {
        return nullptr;
    }
    return display;
}

X11Display* ActiveX11Display() {
    return dynamic_cast<X11Display*>(&Display());
}

// Each early return comes before m_gc is created, and Usable relies on that. The cursors and the
// tray are then null as well, and the descriptors stay -1.
X11Display::X11Display() {
    if (!m_x.IsOpen()) {
        return;
    }
    if (m_x.TrueColorVisual() == nullptr) {
        std::fprintf(stderr, "veltrane: the X screen has no 24-bit true-colour visual\n");
        return;
    }
    XDisplay* display = m_x.Get();
    m_screen = SIZE{DisplayWidth(display, m_x.Screen()), DisplayHeight(display, m_x.Screen())};
    SetScreenSize(m_screen.cx, m_screen.cy);
    m_gc = XCreateGC(display, m_x.Root(), 0, nullptr);
    m_cursors = std::make_unique<X11Cursors>(m_x);
    // Needed before the first CreateSurface, which gives new windows m_cursor. Nothing has been
    // built yet, so the null handle yields the arrow.
    m_cursor = m_cursors->For(nullptr);
    m_tray = std::make_unique<X11TrayArea>(display, m_x.Screen());
    // Held keys repeat as presses only, as the layer's keyboard expects.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(display, True, &supported);
    m_pollFd = epoll_create1(EPOLL_CLOEXEC);
    // Non-blocking, because NudgeIfQueuedLocked writes while holding the lock. If the pipe is
    // full, a wake-up is already pending and the lost byte does not matter.
    if (pipe2(m_nudge, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_nudge[0] = m_nudge[1] = -1;
    }
    WatchFd(m_pollFd, ConnectionNumber(display));
    WatchFd(m_pollFd, m_nudge[0]);
    WatchFd(m_pollFd, ShutdownSignalFd());
}

// The connection is the first data member and so is destroyed last: it is still there while this
// body frees what lives on the server. Each presenter goes before the window it draws to.
X11Display::~X11Display() {
    if (m_x.IsOpen() && !X11Connection::Failed()) {
        for (auto& [handle, state] : m_surfaces) {
            state.presenter.reset();
            XDestroyWindow(m_x.Get(), state.xwindow);
        }
        m_cursors.reset();
        m_tray.reset();
        if (m_timeWindow != 0) {
            XDestroyWindow(m_x.Get(), m_timeWindow);
        }
        if (m_gc != nullptr) {
            XFreeGC(m_x.Get(), m_gc);
        }
        // Waits until the server has handled all of the requests above, so that errors they raise
        // arrive while the connection still exists.
        XSync(m_x.Get(), False);
    } else {
        // The server is gone: nothing on its side can be freed any more.
        for (auto& [handle, state] : m_surfaces) {
            (void)state.presenter.release();
        }
        (void)m_cursors.release();
        (void)m_tray.release();
    }
    for (int fd : {m_pollFd, m_nudge[0], m_nudge[1]}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

// A graphics context exists only if the constructor got past both of its checks, so this also
// covers the missing visual.
bool X11Display::Usable() const {
    return m_x.IsOpen() && m_gc != nullptr;
}

// The caller holds m_lock, and the pointer is good only while it does and the entry is not erased.
// Null means either no such surface or a failed connection, so callers need one test for both.
X11Display::SurfaceState* X11Display::FindLocked(HWND window) {
    if (X11Connection::Failed()) {
        return nullptr;
    }
    auto found = m_surfaces.find(window);
    return found == m_surfaces.end() ? nullptr : &found->second;
}

// Walks all surfaces, since the map is keyed by the layer's handle. It takes no lock itself; the
// caller must hold it.
HWND X11Display::OwnerOf(Window xwindow) const {
    for (const auto& [handle, state] : m_surfaces) {
        if (state.xwindow == xwindow) {
            return handle;
        }
    }
    return nullptr;
}

// Takes the lock, which is not recursive, so methods already holding it must read the record
// directly.
Window X11Display::XWindowOf(HWND window) const {
    std::lock_guard guard(m_lock);
    auto found = m_surfaces.find(window);
    return found == m_surfaces.end() ? 0 : found->second.xwindow;
}

// Refuses a handle that already has a surface, which would otherwise lose its X window. The window
// is left unmapped: hints, mark and title are all in place before ShowSurface maps it and a window
// manager looks at them.
bool X11Display::CreateSurface(HWND window, const SurfaceDesc& desc) {
    std::lock_guard guard(m_lock);
    if (X11Connection::Failed() || m_surfaces.count(window) != 0) {
        return false;
    }
    const RECT& rect = desc.screenRect;
    // X rejects a window with zero width or height, so an empty rectangle becomes one pixel; the
    // record below keeps the rectangle as asked.
    int width = std::max(1, static_cast<int>(rect.right - rect.left));
    int height = std::max(1, static_cast<int>(rect.bottom - rect.top));
    XSetWindowAttributes attributes{};
    // With no background the server paints nothing of its own into exposed areas, so they do not
    // flash before the presenter draws.
    attributes.background_pixmap = None;
    // Set explicitly because the default border is copied from the parent, which X allows only
    // when both have the same depth.
    attributes.border_pixel = 0;
    attributes.event_mask = kEventMask;
    // Popups bypass the window manager: they appear exactly where they are put, and nothing frames
    // or iconifies them. The other methods treat popups separately for this reason.
    attributes.override_redirect = desc.kind == SurfaceKind::Popup ? True : False;
    attributes.cursor = m_cursor;
    Window xwindow = XCreateWindow(
        m_x.Get(), m_x.Root(), rect.left, rect.top, static_cast<unsigned>(width),
        static_cast<unsigned>(height), 0, 24, InputOutput, m_x.TrueColorVisual(),
        CWBackPixmap | CWBorderPixel | CWEventMask | CWOverrideRedirect | CWCursor, &attributes);
    X11WindowRole role;
    role.popup = desc.kind == SurfaceKind::Popup;
    role.tool = desc.kind == SurfaceKind::Tool;
    role.topmost = desc.topmost;
    role.appWindow = desc.appWindow;
    // An owner without a surface here is passed over, and the window is then not tied to any
    // other.
    if (SurfaceState* owner = FindLocked(desc.owner)) {
        role.transientFor = owner->xwindow;
    }
    ApplyWindowManagerHints(m_x, xwindow, role, rect.left, rect.top, width, height);
    if (!role.popup) {
        // Other processes of ours find their peers' windows by this mark.
        long pid = static_cast<long>(getpid());
        // Xlib takes format 32 data as an array of long, even where long has 64 bits, which is why
        // the process id is widened first.
        XChangeProperty(m_x.Get(), xwindow, m_x.Atoms().veltraneWindow, XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    }
    SetWindowTitle(m_x, xwindow, desc.title);
    SurfaceState& state = m_surfaces[window];
    state.xwindow = xwindow;
    state.rect = rect;
    state.popup = role.popup;
    state.title = desc.title;
    state.presenter = std::make_unique<X11Presenter>(m_x);
    // X places a new window above its siblings, so it enters the recorded order at the top.
    m_stack.insert(m_stack.begin(), window);
    // Xlib only buffers requests; without the flush the window could wait there until some later
    // call sends the buffer.
    XFlush(m_x.Get());
    return true;
}

void X11Display::DestroySurface(HWND window) {
    std::lock_guard guard(m_lock);
    if (SurfaceState* state = FindLocked(window)) {
        state->presenter.reset();
        XDestroyWindow(m_x.Get(), state->xwindow);
        XFlush(m_x.Get());
    }
    m_surfaces.erase(window);
    // The handle also leaves the recorded order, so RestackSurfaces compares new orders against
    // existing surfaces only.
    m_stack.erase(std::remove(m_stack.begin(), m_stack.end(), window), m_stack.end());
}

void X11Display::PlaceSurface(HWND window, const RECT& screenRect) {
    std::lock_guard guard(m_lock);
    SurfaceState* state = FindLocked(window);
    if (state == nullptr ||
        std::equal(&state->rect.left, &state->rect.left + 4, &screenRect.left)) {
        return;
    }
    int width = std::max(1, static_cast<int>(screenRect.right - screenRect.left));
    int height = std::max(1, static_cast<int>(screenRect.bottom - screenRect.top));
    state->rect = screenRect;
    if (!state->popup) {
        // The hints go ahead of the move so that the window manager already has the new ones when
        // the request reaches it. Popups have no manager to read them.
        SetPlacementHints(m_x, state->xwindow, screenRect.left, screenRect.top, width, height);
    }
    XMoveResizeWindow(m_x.Get(), state->xwindow, screenRect.left, screenRect.top,
                      static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(m_x.Get());
}

void X11Display::ShowSurface(HWND window, bool visible) {
    std::lock_guard guard(m_lock);
    SurfaceState* state = FindLocked(window);
    if (state == nullptr) {
        return;
    }
    state->shown = visible;
    // Read before the flag is cleared, because the map branch needs to know whether this is a
    // restore from the iconic state.
    bool wasIconic = state->iconified;
    state->iconified = false;
    if (visible) {
        XMapRaised(m_x.Get(), state->xwindow);
        if (wasIconic && !state->popup) {
            // Managers deiconify on a map request, but activation is the request every
            // EWMH manager honours for an iconic window.
            RequestActivation(m_x, state->xwindow, CurrentTime);
        }
    } else if (state->popup) {
        XUnmapWindow(m_x.Get(), state->xwindow);
    } else {
        // A managed window is withdrawn with a synthetic unmap as well (ICCCM 4.1.4), so that
        // the window manager forgets it even if it was iconic.
        XWithdrawWindow(m_x.Get(), state->xwindow, m_x.Screen());
    }
    XFlush(m_x.Get());
}

void X11Display::MinimizeSurface(HWND window) {
    std::lock_guard guard(m_lock);
    SurfaceState* state = FindLocked(window);
    if (state == nullptr) {
        return;
    }
    // RestackSurfaces skips surfaces that are not shown, so a minimized one is not raised.
    state->shown = false;
    // No window manager looks after a popup, so it cannot be iconified and is simply unmapped.
    if (state->popup) {
        XUnmapWindow(m_x.Get(), state->xwindow);
    } else {
        state->iconified = true;
        // Starts a new wait for the manager's unmap; a value left from an earlier minimize would
        // make a late map notice look like a restore.
        state->iconicUnmapped = false;
        XIconifyWindow(m_x.Get(), state->xwindow, m_x.Screen());
    }
    XFlush(m_x.Get());
}

void X11Display::RestackSurfaces(const std::vector<HWND>& topToBottom) {
    std::lock_guard guard(m_lock);
    // An unchanged order sends nothing. After a failure the order is still recorded, but no
    // request is made.
    if (topToBottom == m_stack || X11Connection::Failed()) {
        m_stack = topToBottom;
        return;
    }
    m_stack = topToBottom;
    // Raising each window from the bottom up needs no common parent, which windows reparented
    // by a window manager do not have; the manager applies each as a stacking request.
    for (auto it = topToBottom.rbegin(); it != topToBottom.rend(); ++it) {
        // With the order A, B, C the raises go C, B, A, which leaves A on top. Hidden surfaces are
        // passed over; ShowSurface raises them when it maps them.
        SurfaceState* state = FindLocked(*it);
        if (state != nullptr && state->shown) {
            XRaiseWindow(m_x.Get(), state->xwindow);
        }
    }
    XFlush(m_x.Get());
}

void X11Display::ShapeSurface(HWND window, bool shaped, const std::vector<RECT>& shape) {
    std::lock_guard guard(m_lock);
    SurfaceState* state = FindLocked(window);
    if (state == nullptr || !m_x.HasShape() ||
        (shaped == state->shaped && shape.size() == state->shape.size() &&
         std::equal(shape.begin(), shape.end(), state->shape.begin(),
                    [](const RECT& a, const RECT& b) {
                        // The sizes are compared before this runs, since std::equal reads as many
                        // elements from the second list as the first one has. A shape equal to the
                        // recorded one sends nothing.
                        return a.left == b.left && a.top == b.top && a.right == b.right &&
                               a.bottom == b.bottom;
                    }))) {
        return;
    }
    state->shaped = shaped;
    state->shape = shape;
    if (!shaped) {
        XShapeCombineMask(m_x.Get(), state->xwindow, ShapeBounding, 0, 0, None, ShapeSet);
        XFlush(m_x.Get());
        return;
    }
    // An empty list with shaped set is not the same as unshaped: zero rectangles cut the whole
    // window away, for display and for clicks.
    std::vector<XRectangle> rects;
    rects.reserve(shape.size());
    for (const RECT& rect : shape) {
        // X wants a position and a size where the layer has edges: left 10 and right 30 become x
        // 10 and width 20.
        rects.push_back(XRectangle{static_cast<short>(rect.left), static_cast<short>(rect.top),
                                   static_cast<unsigned short>(rect.right - rect.left),
                                   static_cast<unsigned short>(rect.bottom - rect.top)});
    }
    // The input shape follows the bounding one, so clicks on cut-off parts reach what is under.
    for (int kind : {ShapeBounding, ShapeInput}) {
        XShapeCombineRectangles(m_x.Get(), state->xwindow, kind, 0, 0, rects.data(),
                                static_cast<int>(rects.size()), ShapeSet, Unsorted);
    }
    XFlush(m_x.Get());
}

void X11Display::PresentSurface(HWND window, const Surface& pixels,
                                const std::vector<RECT>& damage) {
    std::lock_guard guard(m_lock);
    SurfaceState* state = FindLocked(window);
    if (state == nullptr) {
        return;
    }
    state->presenter->Present(state->xwindow, m_gc, pixels, damage);
    // Presenting may have read events off the socket along the way, so the UI thread is woken if
    // any are queued.
    NudgeIfQueuedLocked();
}

void X11Display::SetSurfaceTitle(HWND window, const std::string& title) {
    std::lock_guard guard(m_lock);
    SurfaceState* state = FindLocked(window);
    if (state == nullptr || state->title == title) {
        return;
    }
    state->title = title;
    SetWindowTitle(m_x, state->xwindow, title);
    XFlush(m_x.Get());
}

void X11Display::SetSurfaceIcon(HWND window, const std::vector<Surface>& pictures) {
    std::lock_guard guard(m_lock);
    SurfaceState* state = FindLocked(window);
    // The icon is for the window manager and the desktop's lists, where popups do not appear.
    if (state == nullptr || state->popup) {
        return;
    }
    SetWindowIcon(m_x, state->xwindow, pictures);
    XFlush(m_x.Get());
}

bool X11Display::ReadScreen(const RECT& area, Surface& out) {
    std::lock_guard guard(m_lock);
    if (X11Connection::Failed()) {
        return false;
    }
    bool read = ReadRootPixels(m_x, m_screen, area, out);
    // Runs whether or not the read succeeded, since waiting for the server's reply can queue
    // events either way.
    NudgeIfQueuedLocked();
    return read;
}

// A cursor's picture is drawn by the drawing layer, whose lock painters hold while they
// present through this display: it is read before this display's lock is taken, so that the
// two locks are never taken in the other order. Building a new cursor is also when the X
// cursors of destroyed ones are let go; a destroyed cursor set again shows the arrow.
void X11Display::SetCursorShape(HCURSOR cursor) {
    bool known = true;
    std::vector<HCURSOR> checked; // whether they still exist
    {
        std::lock_guard guard(m_lock);
        if (X11Connection::Failed()) {
            return;
        }
        known = m_cursors->Knows(cursor);
        // For a known cursor only that one is checked. A new one is the occasion to check all
        // those built so far; it is not among them yet.
        checked = known ? std::vector<HCURSOR>{cursor} : m_cursors->Built();
    }
    Surface pixels;
    POINT hotSpot{};
    // No picture is fetched for a known cursor. If fetching fails, nothing is built and For gives
    // the arrow.
    const bool pictured = !known && CursorPicture(cursor, pixels, hotSpot);
    std::vector<HCURSOR> destroyed;
    for (HCURSOR handle : checked) {
        if (!CursorExists(handle)) {
            destroyed.push_back(handle);
        }
    }
    std::lock_guard guard(m_lock);
    // The lock was free in between, so the connection may have failed meanwhile. Another thread
    // may also have built the same cursor, which Build notices and leaves alone.
    if (X11Connection::Failed()) {
        return;
    }
    if (pictured) {
        m_cursors->Build(cursor, pixels, hotSpot);
    }
    // The shown cursor may be among those freed: every window is given the new one below,
    // under the same lock, before any other window can be made with it.
    bool freedShown = false;
    for (HCURSOR handle : destroyed) {
        // Compared before Forget, because afterwards For no longer finds the handle's picture and
        // would answer with the arrow.
        freedShown = freedShown || m_cursors->For(handle) == m_cursor;
        m_cursors->Forget(handle);
    }
    // Looked up only after the destroyed ones are gone, so a destroyed cursor that is set again
    // resolves to the arrow and not to a freed X cursor.
    Cursor shape = m_cursors->For(cursor);
    if (shape == m_cursor && !freedShown) {
        return;
    }
    // Also the cursor that CreateSurface gives to windows made from now on; the loop covers those
    // that already exist.
    m_cursor = shape;
    for (const auto& [handle, state] : m_surfaces) {
        XDefineCursor(m_x.Get(), state.xwindow, shape);
    }
    XFlush(m_x.Get());
}

// Counts only events already in Xlib's queue and reads nothing from the socket. Without the pipe
// it does nothing.
void X11Display::NudgeIfQueuedLocked() {
    // A round trip may have read events into Xlib's queue, where polling the socket cannot
    // see them; the nudge pipe wakes the UI thread to pump them.
    if (m_nudge[1] >= 0 && XEventsQueued(m_x.Get(), QueuedAlready) > 0) {
        // The value of the byte means nothing; that the pipe becomes readable is the whole
        // message.
        const char byte = 1;
        ssize_t ignored = write(m_nudge[1], &byte, 1);
        (void)ignored;
    }
}

// Gives 0 both when another kind of display is running and when the window has no surface here.
unsigned long X11WindowOf(HWND window) {
    X11Display* display = ActiveX11Display();
    return display == nullptr ? 0 : display->XWindowOf(window);
}

bool IsX11DisplayRunning() {
    return ActiveX11Display() != nullptr;
}

// The tray is null if the constructor stopped early, and after a failure it must not be used. As
// in the two methods below, both are tested before the tray is called, and either one makes the
// answer false.
bool X11Display::AddTrayIcon(const TrayIconDesc& icon) {
    std::lock_guard guard(m_lock);
    return m_tray && !X11Connection::Failed() && m_tray->Add(icon);
}

bool X11Display::ModifyTrayIcon(const TrayIconDesc& icon) {
    std::lock_guard guard(m_lock);
    return m_tray && !X11Connection::Failed() && m_tray->Modify(icon);
}

bool X11Display::DeleteTrayIcon(HWND owner, UINT id) {
    std::lock_guard guard(m_lock);
    return m_tray && !X11Connection::Failed() && m_tray->Delete(owner, id);
}
