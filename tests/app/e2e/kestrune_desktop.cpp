/*
 * Runs a private X desktop for end-to-end tests: an Xvfb server, openbox and a tint2 panel, all
 * children of the test. One State holds the processes, the X connection and a temporary folder,
 * and its Start waits for each process to show that it is up before going on. Programs are spawned
 * onto that display and driven with xdotool commands, while geometry and the tray icon are read
 * over the shared connection under a lock. Waiting is done by polling, and a timeout of 0ms still
 * means one look. Ready must be true before the desktop is used.
 */
#include "tests/app/e2e/kestrune_desktop.h"

#include "platform/gdi/png_file.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <mutex>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Only the notification area, along the bottom of the screen, with icons of 24 pixels.
constexpr const char* kTrayConfig = R"(panel_items = S
panel_size = 100% 32
panel_position = bottom center horizontal
panel_layer = top
panel_monitor = all
systray_padding = 4 4 4
systray_icon_size = 24
systray_sort = ascending
)";

// Forked rather than spawned so that the child can ask to be ended with the test: a test that
// dies halfway leaves no server, panel or program running.
pid_t StartProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::string& log) {
    // execvpe wants null-terminated arrays of writable strings, hence the copies. They are built
    // before the fork, because the child of a threaded process should not allocate memory.
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& arg : args) {
        argp.push_back(arg.data());
    }
    argp.push_back(nullptr);
    std::vector<std::string> envCopy = env;
    std::vector<char*> envp;
    for (std::string& entry : envCopy) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    pid_t parent = getpid();
    int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have died before prctl took effect, and then no signal would ever come; a
        // changed parent id reveals that.
        if (getppid() != parent || logFd < 0 || nullFd < 0) {
            _exit(127);
        }
        dup2(nullFd, STDIN_FILENO);
        dup2(logFd, STDOUT_FILENO);
        dup2(logFd, STDERR_FILENO);
        // Returns only on failure, and 127 is the shell's code for a command not found. _exit
        // skips the exit handlers and stream buffers inherited from the test.
        execvpe(argp[0], argp.data(), envp.data());
        _exit(127);
    }
    close(logFd);
    close(nullFd);
    return pid;
}

// The inherited DISPLAY is dropped rather than followed by a second one, since a lookup usually
// stops at the first entry.
std::vector<std::string> InheritedEnvironment(const std::string& display) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "DISPLAY=", 8) != 0) {
            env.emplace_back(*entry);
        }
    }
    env.push_back("DISPLAY=" + display);
    return env;
}

// Makes a search match the whole title literally: "a.b" becomes "^a\.b$", which matches neither
// "axb" nor "a.b c".
std::string RegexOf(const std::string& text) {
    std::string out = "^";
    for (char c : text) {
        if (std::strchr(".[]()*+?^$|\\{}", c)) {
            out += '\\';
        }
        out += c;
    }
    return out + "$";
}

// A single quote cannot stand inside single quotes, so each one closes the string, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

} // namespace

struct KestruneDesktop::State {
    std::string dir;
    std::string display;
    pid_t server = -1;
    pid_t windowManager = -1;
    pid_t tray = -1;
    Display* x = nullptr;
    // Guards x in Geometry and TrayIcon. Run needs no lock, as its commands open connections of
    // their own.
    std::mutex lock;

    // The clients end first, then this connection, then the server, because Xlib by default exits
    // the whole process when it finds its server gone. Whatever was never started is still -1 or
    // null and is skipped, so a Start that failed halfway is cleaned up too.
    ~State() {
        for (pid_t pid : {tray, windowManager}) {
            if (pid > 0) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        }
        if (x) {
            XCloseDisplay(x);
        }
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Runs a command line against the desktop's server; its standard output.
    std::string Run(const std::string& command) const {
        // The line passes through a shell, so free text must go through ShellQuoted first. Error
        // output is discarded; a command that prints nothing gives an empty string, which the
        // callers' strtoul turns into window 0.
        std::string line = "DISPLAY=" + display + " " + command + " 2>/dev/null";
        std::string out;
        if (FILE* pipe = popen(line.c_str(), "r")) {
            std::array<char, 512> buffer;
            std::size_t got;
            while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
                out.append(buffer.data(), got);
            }
            pclose(pipe);
        }
        return out;
    }

    bool WaitFor(const std::function<bool()>& ready, std::chrono::milliseconds timeout) const {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!ready()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    bool Start();
};

bool KestruneDesktop::State::Start() {
    char pattern[] = "/tmp/kestrune-desktop-XXXXXX";
    if (!mkdtemp(pattern)) {
        return false;
    }
    dir = pattern;
    int ready[2];
    if (pipe(ready) != 0) {
        return false;
    }
    std::vector<std::string> env = InheritedEnvironment("");
    server = StartProcess({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                           "1280x800x24", "-nolisten", "tcp"},
                          env, dir + "/xvfb.log");
    // The server has its own copy of the write end. With this one closed, read reports the end of
    // the pipe if the server dies, instead of blocking forever.
    close(ready[1]);
    std::string number;
    char c;
    // The server picks a free display number and writes it with a newline: "99\n" gives the
    // display ":99".
    while (server > 0 && read(ready[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(ready[0]);
    if (number.empty()) {
        return false;
    }
    display = ":" + number;
    x = XOpenDisplay(display.c_str());
    if (!x) {
        return false;
    }
    env = InheritedEnvironment(display);
    windowManager = StartProcess({"openbox", "--sm-disable"}, env, dir + "/openbox.log");
    // A running window manager publishes its check window on the root, so one item means that
    // openbox has taken over. The variables are reset in each round, so a failed query counts as
    // none.
    Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    bool managed = WaitFor(
        [&] {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type,
                               &format, &count, &after, &data);
            if (data) {
                XFree(data);
            }
            return count == 1;
        },
        30s);
    if (!managed) {
        return false;
    }
    // The temporary stream closes at the end of the statement, so tint2 finds a complete file.
    std::ofstream(dir + "/tint2rc") << kTrayConfig;
    tray = StartProcess({"tint2", "-c", dir + "/tint2rc"}, env, dir + "/tint2.log");
    // Icons look for the owner of this selection when they want to dock on screen 0; once there is
    // one, programs started later find a tray.
    Atom selection = XInternAtom(x, "_NET_SYSTEM_TRAY_S0", False);
    return WaitFor([&] { return XGetSelectionOwner(x, selection) != None; }, 30s);
}

// Start can fail after the display name is set, so the name is cleared: Ready goes by it alone.
KestruneDesktop::KestruneDesktop() : m_state(new State) {
    if (!m_state->Start()) {
        m_state->display.clear();
    }
}

KestruneDesktop& KestruneDesktop::Shared() {
    static KestruneDesktop desktop;
    return desktop;
}

bool KestruneDesktop::Ready() const {
    return !m_state->display.empty();
}

std::string KestruneDesktop::DisplayName() const {
    return m_state->display;
}

std::filesystem::path KestruneDesktop::ArtifactsDir() {
    std::filesystem::path dir = std::filesystem::path(VELTRANE_ARTIFACTS_DIR) / "kestrune";
    std::filesystem::create_directories(dir);
    return dir;
}

// A given environment is used as it stands with DISPLAY added; only an empty one is replaced by
// the test's own.
pid_t KestruneDesktop::Spawn(const std::vector<std::string>& argv, std::vector<std::string> env,
                             const std::string& logName) {
    if (env.empty()) {
        env = InheritedEnvironment(m_state->display);
    } else {
        env.push_back("DISPLAY=" + m_state->display);
    }
    return StartProcess(argv, env, (ArtifactsDir() / (logName + ".log")).string());
}

// Reaps the child, so its code can be fetched only once and a second call gives nothing. A program
// ended by a signal reports 128 plus the signal's number, 137 for SIGKILL (9). One still running
// at the deadline is left running.
std::optional<int> KestruneDesktop::WaitExit(pid_t pid, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (done < 0 && errno != EINTR) {
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(20ms);
    }
}

// kill takes 0 and negative numbers for whole groups of processes, so the -1 of a failed Spawn
// must not get through.
void KestruneDesktop::Signal(pid_t pid, int signal) {
    if (pid > 0) {
        kill(pid, signal);
    }
}

// strtoul stops at the end of the first line, so the first of several matches wins.
unsigned long KestruneDesktop::FindWindow(const std::string& name,
                                          std::chrono::milliseconds timeout) const {
    unsigned long found = 0;
    m_state->WaitFor(
        [&] {
            std::string out =
                m_state->Run("xdotool search --onlyvisible --name " + ShellQuoted(RegexOf(name)));
            found = std::strtoul(out.c_str(), nullptr, 10);
            return found != 0;
        },
        timeout);
    return found;
}

bool KestruneDesktop::WaitWindowGone(const std::string& name,
                                     std::chrono::milliseconds timeout) const {
    return m_state->WaitFor([&] { return FindWindow(name, 0ms) == 0; }, timeout);
}

// A window's own attributes place it relative to its parent, usually the window manager's frame,
// so its corner is translated to the root. The size leaves the frame out.
std::optional<ScreenRect> KestruneDesktop::Geometry(unsigned long window) const {
    std::lock_guard guard(m_state->lock);
    XWindowAttributes attributes{};
    if (!window || !XGetWindowAttributes(m_state->x, window, &attributes)) {
        return std::nullopt;
    }
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(m_state->x, window, DefaultRootWindow(m_state->x), 0, 0, &x, &y, &child);
    return ScreenRect{x, y, attributes.width, attributes.height};
}

unsigned long KestruneDesktop::ActiveWindow() const {
    return std::strtoul(m_state->Run("xdotool getactivewindow").c_str(), nullptr, 10);
}

void KestruneDesktop::Click(int x, int y, int button, int count) const {
    m_state->Run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                 " click --repeat " + std::to_string(count) + " --delay 80 " +
                 std::to_string(button));
}

void KestruneDesktop::MovePointer(int x, int y) const {
    m_state->Run("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
}

void KestruneDesktop::Key(const std::string& keys) const {
    m_state->Run("xdotool key --delay 40 " + keys);
}

void KestruneDesktop::Type(const std::string& text) const {
    m_state->Run("xdotool type --delay 40 " + ShellQuoted(text));
}

Surface KestruneDesktop::Screenshot(const std::string& name) const {
    std::string path =
        name.empty() ? m_state->dir + "/screen.png" : (ArtifactsDir() / (name + ".png")).string();
    m_state->Run("import -window root png24:" + ShellQuoted(path));
    std::optional<Surface> screen = ReadPng(path);
    return screen ? *screen : Surface();
}

namespace {

// The first mapped window below `window` of an icon's size, in screen coordinates.
std::optional<ScreenRect> IconBelow(Display* x, ::Window window, int depth) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (depth > 4 || !XQueryTree(x, window, &root, &parent, &children, &count)) {
        return std::nullopt;
    }
    std::optional<ScreenRect> icon;
    for (unsigned int i = 0; i < count && !icon; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(x, children[i], &attributes) ||
            attributes.map_state != IsViewable) {
            continue;
        }
        // A window of 24 by 24 is taken for the icon; one of 300 by 32 is treated as a container
        // and searched in turn. The depth check lets this go five levels below the panel.
        if (attributes.width >= 8 && attributes.width <= 48 && attributes.height >= 8 &&
            attributes.height <= 48) {
            int left = 0, top = 0;
            ::Window child = 0;
            XTranslateCoordinates(x, children[i], root, 0, 0, &left, &top, &child);
            icon = ScreenRect{left, top, attributes.width, attributes.height};
        } else {
            icon = IconBelow(x, children[i], depth + 1);
        }
    }
    if (children) {
        XFree(children);
    }
    return icon;
}

} // namespace

// The tray is tint2's panel; a docked icon is a small mapped window somewhere inside it.
std::optional<ScreenRect> KestruneDesktop::TrayIcon(std::chrono::milliseconds timeout) const {
    std::optional<ScreenRect> icon;
    m_state->WaitFor(
        [&] {
            std::string panels = m_state->Run("xdotool search --classname tint2");
            std::lock_guard guard(m_state->lock);
            // There is one id to a line. strtoul skips the newline before a number; when only the
            // last newline is left it converts nothing, end stays at the start and the loop stops.
            for (const char* at = panels.c_str(); *at && !icon;) {
                char* end = nullptr;
                unsigned long panel = std::strtoul(at, &end, 10);
                if (end == at) {
                    break;
                }
                icon = IconBelow(m_state->x, panel, 0);
                at = end;
            }
            return icon.has_value();
        },
        timeout);
    return icon;
}

// Each round looks once, so the timeout given here is the only one that counts.
bool KestruneDesktop::WaitTrayEmpty(std::chrono::milliseconds timeout) const {
    return m_state->WaitFor([&] { return !TrayIcon(0ms); }, timeout);
}
