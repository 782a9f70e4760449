/*
 * Runs the helper programs of a test desktop as child processes: an X server, a window manager, a
 * tray panel that can be killed and started again, and xdotool for clicks. StartServer comes
 * first, because the other programs need the display name it learns and the polling needs the
 * connection it opens. StartTray and StartWindowManager return only once the X server shows that
 * the program has taken up its role, or after 30 seconds without it. Configuration and logs share
 * one temporary directory, which the destructor removes after the processes have ended.
 */
#include "test_desktop.h"

#include <X11/Xatom.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Only the notification area, at the top of the screen, with icons of 24 pixels.
constexpr const char* kTrayConfig = R"(panel_items = S
panel_size = 100% 32
panel_position = top center horizontal
panel_layer = top
panel_monitor = all
systray_padding = 4 4 4
systray_icon_size = 24
systray_sort = ascending
)";

} // namespace

// Both pointer arrays are built before the fork, so the child's branch allocates nothing before it
// executes the program. True means only that the fork worked: a program that cannot be executed
// shows up later as exit status 127. The new pid replaces m_pid, so an earlier process has to be
// stopped first.
bool CTestProcess::Start(const std::vector<std::string>& argv, const std::string& display,
                         const std::string& log) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // Eight characters include the equals sign, so only DISPLAY itself is dropped, not a
        // longer name that begins with it. With an empty display the child gets no DISPLAY at all.
        if (std::strncmp(*entry, "DISPLAY=", 8) != 0) {
            environment.emplace_back(*entry);
        }
    }
    if (!display.empty()) {
        environment.push_back("DISPLAY=" + display);
    }
    std::vector<char*> envp;
    // The pointers are taken only when the vector is complete, as growing it could move the
    // strings they point into.
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& arg : args) {
        argp.push_back(arg.data());
    }
    argp.push_back(nullptr);
    // Forked rather than spawned so that the child can ask to be ended with us: a test that
    // dies halfway must not leave a server or a panel running.
    pid_t parent = getpid();
    // Appending keeps the output of earlier runs when the same program is started again.
    int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    m_pid = fork();
    if (m_pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have died before prctl took effect, and then no signal would come; the
        // changed parent pid reveals that.
        if (getppid() != parent || logFd < 0 || nullFd < 0) {
            _exit(127);
        }
        // The copies made by dup2 do not carry O_CLOEXEC, so they survive the exec while the
        // original descriptors close.
        dup2(nullFd, STDIN_FILENO);
        dup2(logFd, STDOUT_FILENO);
        dup2(logFd, STDERR_FILENO);
        execvpe(argp[0], argp.data(), envp.data());
        _exit(127);
    }
    close(logFd);
    close(nullFd);
    return m_pid > 0;
}

// Blocks until the process has really ended. Without a process it does nothing, so it may be
// called twice.
void CTestProcess::Stop(int signal) {
    if (m_pid > 0) {
        kill(m_pid, signal);
        Wait();
    }
}

int CTestProcess::Wait() {
    int status = 0;
    pid_t done;
    do {
        // A signal caught by the test interrupts waitpid without the child having ended, hence the
        // retry.
        done = waitpid(m_pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    // Once reaped, the pid may be given to another process, so it is forgotten and a later Stop
    // cannot signal it.
    m_pid = -1;
    return done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

CTestDesktop::CTestDesktop() {
    char pattern[] = "/tmp/veltrane-tray-test-XXXXXX";
    // On failure m_dir stays empty, which StartServer takes as its reason to give up.
    if (mkdtemp(pattern) != nullptr) {
        m_dir = pattern;
    }
}

// The connection closes before the server stops, because Xlib ends the whole process when it finds
// its server gone.
CTestDesktop::~CTestDesktop() {
    m_tray.Stop();
    m_windowManager.Stop();
    if (m_display != nullptr) {
        XCloseDisplay(m_display);
    }
    m_server.Stop();
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

// Xvfb picks a free display itself and writes its number to the pipe once it accepts
// connections, so tests may run side by side.
bool CTestDesktop::StartServer() {
    int ready[2];
    if (m_dir.empty() || pipe(ready) != 0) {
        return false;
    }
    bool started = m_server.Start({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                                   "800x600x24", "-nolisten", "tcp"},
                                  "", m_dir + "/xvfb.log");
    // The server holds its own copy of the write end. With ours closed, a server that dies early
    // gives end of file instead of leaving the read below blocked.
    close(ready[1]);
    std::string number;
    char c;
    // Reads up to the newline: the bytes "12\n" become display ":12".
    while (started && read(ready[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(ready[0]);
    if (number.empty()) {
        return false;
    }
    m_displayName = ":" + number;
    m_display = XOpenDisplay(m_displayName.c_str());
    return m_display != nullptr && StartWindowManager();
}

// Panels wait for a window manager before they start; openbox is a real one.
bool CTestDesktop::StartWindowManager() {
    if (!m_windowManager.Start({"openbox", "--sm-disable"}, m_displayName,
                               m_dir + "/openbox.log")) {
        return false;
    }
    Atom check = XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False);
    for (auto deadline = std::chrono::steady_clock::now() + 30s;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(20ms)) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(m_display, DefaultRootWindow(m_display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &after, &data);
        if (data != nullptr) {
            XFree(data);
        }
        // Until the window manager sets this property on the root window, the count is 0. The
        // first look comes at once, the next ones 20 ms apart.
        if (count == 1) {
            return true;
        }
    }
    return false;
}

// The tray of screen 0 announces itself by owning this selection; None means there is no tray.
Window CTestDesktop::TrayOwner() const {
    return XGetSelectionOwner(m_display, XInternAtom(m_display, "_NET_SYSTEM_TRAY_S0", False));
}

bool CTestDesktop::StartTray(bool ownVisual) {
    std::string config = m_dir + "/tint2rc";
    // Without transparency the tray names no visual of its own for icons; its panel is then
    // painted in a plain colour, kOpaqueTrayColour.
    std::ofstream(config) << kTrayConfig
                          << (ownVisual ? ""
                                        : "disable_transparency = 1\n"
                                          "rounded = 0\nborder_width = 0\n"
                                          "background_color = #3366cc 100\n"
                                          "border_color = #000000 0\n"
                                          "panel_background_id = 1\n");
    if (!m_tray.Start({"tint2", "-c", config}, m_displayName, m_dir + "/tint2.log")) {
        return false;
    }
    for (auto deadline = std::chrono::steady_clock::now() + 30s;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(20ms)) {
        if (TrayOwner() != None) {
            return true;
        }
    }
    return false;
}

void CTestDesktop::KillTray() {
    // SIGKILL leaves the panel no chance to tidy up, as in a crash; the server itself drops its
    // windows and its selection.
    m_tray.Stop(SIGKILL);
}

bool CTestDesktop::Click(int x, int y, unsigned int button, int count) {
    CTestProcess xdotool;
    // Click(100, 20, 1, 2) runs "xdotool mousemove 100 20 click --repeat 2 --delay 50 1", which
    // makes two left clicks 50 ms apart.
    if (!xdotool.Start({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click",
                        "--repeat", std::to_string(count), "--delay", "50", std::to_string(button)},
                       m_displayName, m_dir + "/xdotool.log")) {
        return false;
    }
    return xdotool.Wait() == 0;
}
