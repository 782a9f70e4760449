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
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(other, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    Status sent = XSendEvent(other, window, False, NoEventMask, &event);
    XCloseDisplay(other);
    return sent != 0;
}
