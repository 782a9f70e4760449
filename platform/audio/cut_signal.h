#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// Lets one thread sit out a tone's duration while another cuts it short. Each cut counts up;
// a tone notes the count before it starts sounding, and its wait ends early on any cut made
// since, even one that came before the wait itself began.
class CutSignal {
public:
    std::uint64_t Begin() {
        std::lock_guard lock(m_lock);
        return m_cuts;
    }

    // Returns false when a cut ended the wait early.
    bool WaitFor(std::chrono::milliseconds duration, std::uint64_t begun) {
        std::unique_lock lock(m_lock);
        return !m_cut.wait_for(lock, duration, [&] { return m_cuts != begun; });
    }

    void Cut() {
        {
            std::lock_guard lock(m_lock);
            ++m_cuts;
        }
        m_cut.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_cut;
    std::uint64_t m_cuts = 0;
};
