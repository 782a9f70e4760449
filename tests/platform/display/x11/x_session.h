#pragma once

// A private X server with a window manager for one test process: Xvfb on a display number it
// picks itself, openbox on it, and the tools the tests drive it with (xdotool, xprop, import).
// The server lives until the process ends, after the layer's display is gone.

#include "platform/gdi/surface.h"

#include <optional>
#include <string>
#include <sys/types.h>

class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool Running() const { return m_serverPid > 0 && m_wmRunning; }
    const std::string& Name() const { return m_name; }
    // Ends the server at once, as a crashed or closed X server would.
    void KillServer();
    void StartWindowManager();

    // Runs a shell command against this server; its standard output.
    std::string Run(const std::string& command) const;
    // The root window as a screenshot, kept under the build's artifacts folder.
    std::optional<Surface> Screenshot(const std::string& name) const;

private:
    pid_t m_serverPid = -1;
    pid_t m_wmPid = -1;
    bool m_wmRunning = false;
    std::string m_name;
};

// The process's session, started on first use (before the layer opens its display).
XSession& Session();
