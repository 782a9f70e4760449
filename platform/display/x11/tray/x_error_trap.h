#pragma once

#include <X11/Xlib.h>

// For the length of a scope, X errors are swallowed instead of reaching the program's
// handler, and the scope ends only once the server has answered every request made in it.
// The tray destroys our icon window whenever it goes away, so any request about that window
// may fail through no fault of ours; this keeps such a failure from ending the program.
// Xlib's handler is process-wide: use on the thread that owns the display.
class CXErrorTrap {
public:
    explicit CXErrorTrap(Display* display);
    ~CXErrorTrap();
    CXErrorTrap(const CXErrorTrap&) = delete;
    CXErrorTrap& operator=(const CXErrorTrap&) = delete;

private:
    Display* m_display;
    XErrorHandler m_previous;
};
