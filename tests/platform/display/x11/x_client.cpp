#include "x_client.h"

#include "platform/display/x11/x11_headers.h"

#include <unistd.h>

bool SendDeleteWindow(const std::string& display, unsigned long window) {
    XDisplay* other = XOpenDisplay(display.c_str());
    if (other == nullptr) {
        return false;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(other, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(other, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    Status sent = XSendEvent(other, window, False, NoEventMask, &event);
    XCloseDisplay(other);
    return sent != 0;
}

bool WaitForWindowManager(const std::string& display, int timeoutMs) {
    XDisplay* probe = XOpenDisplay(display.c_str());
    if (probe == nullptr) {
        return false;
    }
    Window root = DefaultRootWindow(probe);
    Window window = XCreateSimpleWindow(probe, root, 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(probe, window);
    bool managed = false;
    for (int waited = 0; waited < timeoutMs && !managed; waited += 10) {
        XSync(probe, False);
        Window rootBack = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XWindowAttributes attributes{};
        if (XQueryTree(probe, window, &rootBack, &parent, &children, &count) != 0) {
            XFree(children);
            managed = parent != root && XGetWindowAttributes(probe, window, &attributes) != 0 &&
                      attributes.map_state == IsViewable;
        }
        if (!managed) {
            usleep(10000);
        }
    }
    XDestroyWindow(probe, window);
    XCloseDisplay(probe);
    return managed;
}
