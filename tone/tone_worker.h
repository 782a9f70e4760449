#pragma once

#include "tone/stop_flag.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// One tone worker: a plain thread running a loop that sounds tones until it is told to end or
// ends by itself. The loop looks at its stop flag before every tone; a tone that is already
// sounding is cut by the silence request that Stop hands in as `cut`.
class ToneWorker {
public:
    // What a worker that ended by itself leaves as its exit code (-1, as callers expect). Linux
    // threads have no exit code of their own, so the worker keeps it here, where Stop reads it.
    static constexpr int kEndedByItself = -1;
    // The exit code while the loop still runs (STILL_ACTIVE of the original system).
    static constexpr int kStillActive = 259;

    // A loop returns kEndedByItself when it ends on its own and 0 when it saw its stop flag.
    using Loop = std::function<int(const StopFlag& stop)>;

    ToneWorker() = default;
    ~ToneWorker();
    ToneWorker(const ToneWorker&) = delete;
    ToneWorker& operator=(const ToneWorker&) = delete;

    // Starts `loop` on a new thread. The worker must not be running.
    void Start(Loop loop);
    bool IsStarted() const { return m_thread.joinable(); }
    // Makes a started worker end and waits until it has. `cut` is the sink's silence request:
    // it is sent again and again until the worker says it has left its loop, because a worker
    // may have looked at its stop flag just before the flag was set and enter a blocking tone
    // only after a first silence request went by; a later request then cuts that tone. When
    // this returns the worker's thread has ended, so it cannot reach the sink again.
    void Stop(const std::function<void()>& cut);
    // The last worker's exit code, what its loop returned: kStillActive while it runs,
    // kEndedByItself when it ended on its own, 0 when Stop ended it.
    int ExitCode() const;

private:
    struct Shared {
        StopFlag stop;
        std::atomic<bool> ended{false};
        std::atomic<int> exitCode{kStillActive};
    };

    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};
