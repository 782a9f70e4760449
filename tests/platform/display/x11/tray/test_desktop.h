#pragma once

// A desktop for the tray's tests: a virtual X server (Xvfb) of the test's own with a window
// manager (openbox) and a real system tray on it (tint2's panel with only its notification area),
// which can be killed and started again. Clicks go through the server with xdotool, as a user's
// would.

#include <X11/Xlib.h>
#include <csignal>
#include <string>
#include <sys/types.h>
#include <vector>

class CTestProcess {
public:
    CTestProcess() = default;
    ~CTestProcess() { Stop(); }
    CTestProcess(const CTestProcess&) = delete;
    CTestProcess& operator=(const CTestProcess&) = delete;
    // Output goes to log; display, when not empty, becomes DISPLAY.
    bool Start(const std::vector<std::string>& argv, const std::string& display,
               const std::string& log);
    void Stop(int signal = SIGTERM);
    bool Running() const { return m_pid > 0; }
    // Waits for a short-lived program and returns its exit status, -1 if it did not end well.
    int Wait();

private:
    pid_t m_pid = -1;
};

class CTestDesktop {
public:
    static constexpr unsigned long kOpaqueTrayColour = 0x3366cc;

    CTestDesktop();
    ~CTestDesktop();
    CTestDesktop(const CTestDesktop&) = delete;
    CTestDesktop& operator=(const CTestDesktop&) = delete;

    bool StartServer();
    // ownVisual: the tray offers its icons a 32-bit visual, as composited panels do.
    bool StartTray(bool ownVisual = true);
    void KillTray();
    Display* GetDisplay() const { return m_display; }
    // The server's name, as DISPLAY takes it (":12").
    const std::string& DisplayName() const { return m_displayName; }
    Window TrayOwner() const;
    // Moves the pointer to x, y on the screen and clicks button count times. The server takes
    // the move before the clicks; no waiting for the move, which never ends when the pointer
    // is there already.
    bool Click(int x, int y, unsigned int button, int count);

private:
    bool StartWindowManager();

    std::string m_dir;
    std::string m_displayName;
    CTestProcess m_server;
    CTestProcess m_windowManager;
    CTestProcess m_tray;
    Display* m_display = nullptr;
};
