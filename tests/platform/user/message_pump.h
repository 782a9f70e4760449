#pragma once

// Runs the calling thread's queue as a program's loop would, for tests that wait on what the
// layer does in answer to input that arrives on its own time (a server's events, timers).

#include "platform/user/message_api.h"

#include <chrono>
#include <functional>
#include <thread>

// Until the queue is empty.
inline void PumpMessages() {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Until `done` holds (checked after each round) or the time is up; false on time up.
inline bool PumpMessagesUntil(const std::function<bool()>& done,
                              std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        PumpMessages();
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
