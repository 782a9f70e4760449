/*
 * Acts on the display as a separate X client, so the server treats its requests as another
 * program's. The free functions open a connection for a single call and close it again, and a
 * display that does not open gives false. The window class keeps its connection for its whole
 * life. Its press and key counts advance only when they are asked for, since that is when the
 * event queue is read.
 */
#include "x_client.h"

#include "platform/display/x11/x11_headers.h"

bool SendDeleteWindow(const std::string& display, unsigned long window) {
    XDisplay* other = XOpenDisplay(display.c_str());
    if (other == nullptr) {
        return false;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(other, "WM_PROTOCOLS", False);
    // Format 32 makes Xlib take the data as longs: l[0] is the protocol's atom, l[1] the
    // timestamp.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(other, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    Status sent = XSendEvent(other, window, False, NoEventMask, &event);
    // Closing also sends what is still buffered, so the event needs no flush of its own.
    XCloseDisplay(other);
    return sent != 0;
}

namespace {

bool Grabbed(const std::string& display, bool pointer) {
    XDisplay* other = XOpenDisplay(display.c_str());
    if (other == nullptr) {
        return false;
    }
    Window root = DefaultRootWindow(other);
    int result = pointer
                     ? XGrabPointer(other, root, False, ButtonPressMask, GrabModeAsync,
                                    GrabModeAsync, None, None, CurrentTime)
                     : XGrabKeyboard(other, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    XCloseDisplay(other); // ends a grab that succeeded
    // A refusal for another reason, such as GrabNotViewable, does not count as a grab.
    return result == AlreadyGrabbed || result == GrabFrozen;
}

} // namespace

bool PointerGrabbed(const std::string& display) {
    return Grabbed(display, true);
}

bool KeyboardGrabbed(const std::string& display) {
    return Grabbed(display, false);
}

CForeignXWindow::CForeignXWindow(const std::string& display, int x, int y, int width, int height) {
    m_display = XOpenDisplay(display.c_str());
    if (m_display == nullptr) {
        return;
    }
    int screen = DefaultScreen(m_display);
    m_window = XCreateSimpleWindow(m_display, RootWindow(m_display, screen), x, y,
                                   static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                   BlackPixel(m_display, screen), WhitePixel(m_display, screen));
    XSizeHints hints{};
    // User-specified flags ask the window manager to keep this place and size instead of choosing
    // its own.
    hints.flags = USPosition | USSize;
    hints.x = x;
    hints.y = y;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(m_display, m_window, &hints);
    XStoreName(m_display, m_window, "Foreign window");
    XSelectInput(m_display, m_window, ButtonPressMask | KeyPressMask);
    XMapRaised(m_display, m_window);
    // Nothing here waits for a reply, so without the flush the map request could stay in the
    // buffer.
    XFlush(m_display);
}

CForeignXWindow::~CForeignXWindow() {
    if (m_display != nullptr) {
        XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }
}

bool CForeignXWindow::Viewable() {
    XWindowAttributes attributes{};
    // IsViewable needs every ancestor mapped too, so a window still waiting for its manager reads
    // as false.
    return m_display != nullptr && XGetWindowAttributes(m_display, m_window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

void CForeignXWindow::Drain() {
    if (m_display == nullptr) {
        return;
    }
    // The round trip brings in events the server has already sent; False keeps them queued for the
    // loop.
    XSync(m_display, False);
    while (XPending(m_display) > 0) {
        XEvent event{};
        XNextEvent(m_display, &event);
        m_buttonPresses += event.type == ButtonPress;
        m_keyPresses += event.type == KeyPress;
    }
}

int CForeignXWindow::ButtonPresses() {
    Drain();
    return m_buttonPresses;
}

int CForeignXWindow::KeyPresses() {
    Drain();
    return m_keyPresses;
}
