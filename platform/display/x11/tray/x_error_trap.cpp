#include "platform/display/x11/tray/x_error_trap.h"

namespace {
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}
} // namespace

CXErrorTrap::CXErrorTrap(Display* display) : m_display(display) {
    // Errors of earlier requests still belong to the previous handler.
    XSync(m_display, False);
    m_previous = XSetErrorHandler(&IgnoreError);
}

CXErrorTrap::~CXErrorTrap() {
    XSync(m_display, False);
    XSetErrorHandler(m_previous);
}
