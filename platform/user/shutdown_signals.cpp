/*
 * Turns termination signals into bytes in a pipe, so the shutdown itself runs in ordinary code on
 * a message loop. The handler writes, TakeShutdownRequest empties the pipe, and
 * EndInOrderOnSignals turns a request into WM_QUIT. Reading consumes the request.
 */
#include "platform/user/shutdown_signals.h"

#include "platform/user/message_api.h"
#include "platform/user/thread_watch.h"

#include <csignal>
#include <poll.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Written by the handler only: a pipe's ends are all a signal handler may safely touch.
int g_pipe[2] = {-1, -1};

void OnShutdownSignal(int) {
    const char byte = 1;
    ssize_t ignored = write(g_pipe[1], &byte, 1);
    (void)ignored;
}

int InstallOnce() {
    // The pipe comes before the handlers, which write to it once installed. Being non-blocking
    // keeps the handler from stalling on a full pipe and ends the drain loop at an empty one.
    if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return -1;
    }
    struct sigaction action {};
    action.sa_handler = OnShutdownSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    return g_pipe[0];
}

} // namespace

int ShutdownSignalFd() {
    static const int fd = InstallOnce();
    return fd;
}

bool TakeShutdownRequest() {
    int fd = ShutdownSignalFd();
    if (fd < 0) {
        return false;
    }
    char buffer[16];
    bool asked = false;
    // Signals that piled up count as one request: 20 bytes take reads of 16 and 4, then the loop
    // ends.
    while (read(fd, buffer, sizeof buffer) > 0) {
        asked = true;
    }
    return asked;
}

void EndInOrderOnSignals() {
    AddThreadWatch(
        ShutdownSignalFd(), [] { return static_cast<short>(POLLIN); },
        [] {
            if (TakeShutdownRequest()) {
                PostQuitMessage(0);
            }
        });
}
