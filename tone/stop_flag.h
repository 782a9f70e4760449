#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

// A worker's order to end: set once, from the thread that stops the worker, and looked at by
// the worker's loop before every tone. A pause the loop takes between tones ends as soon as
// the flag is set, so a paused worker stops as promptly as one inside a tone.
class StopFlag {
public:
    bool IsSet() const { return m_set.load(); }

    void Set() {
        {
            std::lock_guard lock(m_lock);
            m_set.store(true);
        }
        m_wake.notify_all();
    }

    // Pauses up to `duration`; true when the flag is set, before the pause or during it.
    bool WaitFor(std::chrono::microseconds duration) const {
        std::unique_lock lock(m_lock);
        return m_wake.wait_for(lock, duration, [&] { return m_set.load(); });
    }

private:
    std::atomic<bool> m_set{false};
    mutable std::mutex m_lock;
    mutable std::condition_variable m_wake;
};
