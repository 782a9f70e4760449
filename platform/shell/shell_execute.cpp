#include "platform/shell/shell_execute.h"

#include "platform/base/last_error.h"
#include "platform/shell/web_address.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>

extern char** environ;

namespace {

// Windows gives this value for a page it handed to the browser; any value above 32 means
// success, and callers compare with 32.
constexpr INT_PTR kOpened = 42;

HINSTANCE AsResult(INT_PTR code) {
    if (code <= 32) {
        SetLastError(static_cast<DWORD>(code));
    }
    return reinterpret_cast<HINSTANCE>(code);
}

INT_PTR CodeForSpawnError(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return SE_ERR_FNF;
    case ENOMEM:
    case EAGAIN:
        return SE_ERR_OOM;
    default:
        return SE_ERR_ACCESSDENIED;
    }
}

// Waits for this one child only, so other users of waitpid in the process keep theirs, and
// installs no SIGCHLD handler. The thread is detached: the caller never waits for the browser.
void ReapInBackground(pid_t child) {
    try {
        std::thread([child] {
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: reap now if it is already done; otherwise it stays a zombie
        // until we exit, which is harmless.
        int status = 0;
        waitpid(child, &status, WNOHANG);
    }
}

// The launcher sees /dev/null as input and output, our error output, and nothing else of ours:
// every other descriptor is closed in the child whether or not it was opened close-on-exec.
// Signals come back to their defaults in case we ignore or block some.
int SpawnLauncher(const char* address, pid_t& child) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    sigset_t none;
    sigset_t defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGCHLD, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2}) {
        sigaddset(&defaults, signal);
    }
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(address), nullptr};
    int error = posix_spawnp(&child, program, &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

} // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR, LPCSTR, INT) {
    if (operation != nullptr && strcasecmp(operation, "open") != 0) {
        return AsResult(SE_ERR_NOASSOC);
    }
    if (file == nullptr) {
        return AsResult(SE_ERR_FNF);
    }
    if (!IsWebAddress(file)) {
        return AsResult(SE_ERR_NOASSOC);
    }
    pid_t child = 0;
    int error = SpawnLauncher(file, child);
    if (error != 0) {
        return AsResult(CodeForSpawnError(error));
    }
    ReapInBackground(child);
    return AsResult(kOpened);
}
