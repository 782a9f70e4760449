#include "x_session.h"

#include "platform/gdi/png_file.h"
#include "x_client.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

pid_t Spawn(const char* const argv[], int keepFd) {
    pid_t pid = fork();
    if (pid == 0) {
        // The server and the window manager outlive nothing of ours: no inherited pipes (a
        // death test's parent waits for its pipe to close).
        for (int fd = 3; fd < 1024; ++fd) {
            if (fd != keepFd) {
                close(fd);
            }
        }
        if (keepFd < 0) {
            freopen("/dev/null", "w", stdout);
        }
        execvp(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    return pid;
}

void Stop(pid_t& pid) {
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    pid = -1;
}

// A display number nobody uses: no lock file and no listening socket, abstract ones included
// (those are shared by every process on the machine, whatever /tmp each one sees).
bool DisplayFree(int number) {
    std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
    if (std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock") ||
        std::filesystem::exists(name)) {
        return false;
    }
    std::ifstream sockets("/proc/net/unix");
    std::string line;
    while (std::getline(sockets, line)) {
        if (line.size() >= name.size() + 1 &&
            line.compare(line.size() - name.size() - 1, std::string::npos, "@" + name) == 0) {
            return false;
        }
    }
    return true;
}

// Xvfb writes the display number to this descriptor once it accepts clients.
std::string StartServer(pid_t& pid) {
    int first = 200 + static_cast<int>(getpid() % 700);
    for (int number = first; number < first + 50; ++number) {
        if (!DisplayFree(number)) {
            continue;
        }
        int fds[2];
        if (pipe(fds) != 0) {
            return {};
        }
        std::string display = ":" + std::to_string(number);
        std::string fdText = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb", display.c_str(), "-displayfd", fdText.c_str(), "-screen",
                              "0",    "640x480x24",    "-nolisten",  "tcp",          nullptr};
        pid = Spawn(argv, fds[1]);
        close(fds[1]);
        std::string written;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') {
            written += c;
        }
        close(fds[0]);
        if (!written.empty()) {
            return display;
        }
        Stop(pid);
    }
    return {};
}

} // namespace

XSession& Session() {
    static XSession session;
    return session;
}

XSession::XSession() {
    m_name = StartServer(m_serverPid);
    if (m_name.empty()) {
        return;
    }
    setenv("DISPLAY", m_name.c_str(), 1);
    setenv("VELTRANE_DISPLAY", "x11", 1);
    // Now and then openbox announces itself and then manages nothing; a fresh one does.
    for (int attempt = 0; attempt < 4 && !m_wmRunning; ++attempt) {
        StartWindowManager();
    }
}

void XSession::StartWindowManager() {
    // No autostart: nothing else may paint the root or map windows during a test.
    const char* argv[] = {"openbox", "--sm-disable", "--startup", "true", nullptr};
    m_wmPid = Spawn(argv, -1);
    bool announced = false;
    for (int i = 0; i < 250 && !announced; ++i) {
        announced =
            Run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos;
        if (!announced) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    m_wmRunning = announced && WaitForWindowManager(m_name, 2000);
    if (!m_wmRunning) {
        Stop(m_wmPid);
    }
}

XSession::~XSession() {
    Stop(m_wmPid);
    Stop(m_serverPid);
}

void XSession::KillServer() {
    Stop(m_wmPid);
    if (m_serverPid > 0) {
        kill(m_serverPid, SIGKILL);
        waitpid(m_serverPid, nullptr, 0);
        m_serverPid = -1;
    }
}

std::string XSession::Run(const std::string& command) const {
    std::string full = "DISPLAY=" + m_name + " " + command + " 2>/dev/null";
    std::string output;
    if (FILE* pipe = popen(full.c_str(), "r")) {
        char buffer[256];
        size_t got = 0;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            output.append(buffer, got);
        }
        pclose(pipe);
    }
    return output;
}

std::optional<Surface> XSession::Screenshot(const std::string& name) const {
    std::filesystem::path folder = std::filesystem::path(VELTRANE_ARTIFACTS_DIR) / "x11";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::string path = (folder / (name + ".png")).string();
    Run("import -window root " + path);
    return ReadPng(path);
}
