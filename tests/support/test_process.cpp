/*
 * Starts a child program, follows it by its pid, and ends it. Both ways of spawning first end
 * whatever the object still holds, then prepare the arguments, environment, path and log in the
 * parent, and record the new pid. Waiting and killing both go through Reap, which turns the wait
 * status into an exit status and clears the pid. A positive m_pid thus means a child not yet
 * reaped, so no signal goes to a number the system may have given to another process.
 */
#include "test_process.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Pointers into the strings, null-terminated, as exec wants them.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    // The list borrows the strings' buffers, so both callers keep their own copies of the strings,
    // unchanged until the program has been started.
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& entry : strings) {
        pointers.push_back(entry.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// The program's path from PATH, found before forking (nothing may allocate in the child).
std::string FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) {
        return name;
    }
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // With "/usr/bin:/bin" the folders start at 0 and 9; the next start, 14, is past the size of
    // 13 and ends the search.
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) {
            end = folders.size();
        }
        std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    // Exec does no PATH search of its own, so a bare name fails to start unless the working
    // directory holds such a program.
    return name;
}

int OpenLog(const std::string& log) {
    // Appending lets standard output and error, and several programs given one log, add to it
    // without overwriting each other.
    return log.empty() ? open("/dev/null", O_WRONLY | O_CLOEXEC)
                       : open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

int StatusOf(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    // An exit with 7 gives 7; an end by SIGTERM, signal 15, gives 143.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

} // namespace

std::vector<std::string> CurrentEnvironment(const std::vector<std::string>& without) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text = *entry;
        std::string name = text.substr(0, text.find('='));
        bool dropped = false;
        for (const std::string& drop : without) {
            dropped = dropped || drop == name;
        }
        if (!dropped) {
            environment.push_back(std::move(text));
        }
    }
    return environment;
}

void SetEnvironment(std::vector<std::string>& environment,
                    const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        // The prefix keeps its "=", so setting PATH=/bin leaves an entry such as PATH_EXTRA=1
        // alone.
        std::string prefix = entry.substr(0, entry.find('=') + 1);
        std::erase_if(environment,
                      [&](const std::string& existing) { return existing.starts_with(prefix); });
        environment.push_back(entry);
    }
}

bool CTestProcess::Spawn(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment, const std::string& log) {
    Kill();
    if (argv.empty()) {
        return false;
    }
    std::vector<std::string> args = argv;
    std::vector<std::string> env = environment;
    std::vector<char*> argp = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    int logFd = OpenLog(log);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (logFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, logFd, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, logFd, STDERR_FILENO);
    }
    // A test's own pipes (a death test's) must not stay open in a program that outlives it.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = -1;
    std::string path = FindProgram(args[0]);
    int result = posix_spawn(&pid, path.c_str(), &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (logFd >= 0) {
        close(logFd);
    }
    // posix_spawn returns its error instead of setting errno, and the pid means something only
    // when that result is 0.
    m_pid = result == 0 ? pid : -1;
    m_status = -1;
    return m_pid > 0;
}

bool CTestProcess::SpawnTied(const std::vector<std::string>& argv,
                             const std::vector<std::string>& environment, const std::string& log,
                             int keepFd) {
    Kill();
    if (argv.empty()) {
        return false;
    }
    std::vector<std::string> args = argv;
    std::vector<std::string> env = environment;
    std::vector<char*> argp = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    std::string path = FindProgram(args[0]);
    int logFd = OpenLog(log);
    int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    // Taken before the fork: if the test dies before the child's prctl call, no death signal would
    // come, but the child then sees a different parent and exits.
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here on: the test may have threads.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent || logFd < 0 || nullFd < 0) {
            _exit(127);
        }
        dup2(nullFd, STDIN_FILENO);
        dup2(logFd, STDOUT_FILENO);
        dup2(logFd, STDERR_FILENO);
        // The log and /dev/null descriptors go too, as their duplicates on 0 to 2 remain; a keepFd
        // of -1 matches nothing here.
        for (int fd = 3; fd < 1024; ++fd) {
            if (fd != keepFd) {
                close(fd);
            }
        }
        execve(path.c_str(), argp.data(), envp.data());
        // Reached only when execve fails. SpawnTied has still returned true, so the caller learns
        // of it from exit status 127.
        _exit(127);
    }
    for (int fd : {logFd, nullFd}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    m_pid = pid > 0 ? pid : -1;
    m_status = -1;
    return m_pid > 0;
}

bool CTestProcess::Reap(bool block) {
    if (m_pid <= 0) {
        return true;
    }
    int status = 0;
    pid_t done;
    // A signal handled during the wait interrupts it without saying anything about the child, so
    // the wait is repeated.
    do {
        done = waitpid(m_pid, &status, block ? 0 : WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == 0) {
        return false;
    }
    // A failed waitpid also counts as ended, with status -1, so that callers do not wait on
    // forever.
    m_status = done == m_pid ? StatusOf(status) : -1;
    m_pid = -1;
    return true;
}

bool CTestProcess::Running() {
    return !Reap(false);
}

int CTestProcess::WaitForExit(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // The child is checked before the clock, so even a zero timeout notices one that has already
    // ended.
    while (!Reap(false)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return -1;
        }
        std::this_thread::sleep_for(5ms);
    }
    return m_status;
}

void CTestProcess::Kill(int signal) {
    if (m_pid <= 0) {
        return;
    }
    kill(m_pid, signal);
    // -1 can also be the stored status of an ended child; only a pid still set shows that it runs
    // on. SIGKILL cannot be caught, so the wait after it may block.
    if (WaitForExit(2000ms) < 0 && m_pid > 0) {
        kill(m_pid, SIGKILL);
        Reap(true);
    }
}
