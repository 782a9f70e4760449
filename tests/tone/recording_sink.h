#pragma once

#include "platform/audio/tone_sink.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

// A tone sink that keeps every call with its start on a virtual clock (the sum of the
// durations before it), so a test sees what a listener would hear without waiting for it.
// After `budget` tones a Beep blocks, like a device sounding a long tone, until a silence
// request arrives after it began; that keeps a worker from running away and lets tests catch a
// stop that misses its cut.
class RecordingSink : public IToneSink {
public:
    struct Call {
        unsigned frequency;
        unsigned duration;
        std::uint64_t startMs; // on the virtual clock
        bool operator==(const Call&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Call& call) {
            return out << "(" << call.frequency << " Hz, " << call.duration << " ms, at "
                       << call.startMs << ")";
        }
    };

    explicit RecordingSink(std::size_t budget = SIZE_MAX) : m_budget(budget) {}

    // Makes every tone take this long to get going before a silence request can reach it,
    // like a device opening its stream: it widens the moment in which a stop can slip in
    // between a worker's last look at its stop flag and its tone.
    void SetStartDelay(std::chrono::microseconds delay) { m_startDelay = delay; }

    bool Beep(unsigned frequency, unsigned duration) override {
        bool silenceRequest = frequency == 0 && duration == 0;
        if (!silenceRequest && m_startDelay.count() > 0) {
            std::this_thread::sleep_for(m_startDelay);
        }
        std::unique_lock lock(m_lock);
        if (silenceRequest) {
            m_calls.push_back({0, 0, m_clockMs});
            ++m_cuts;
            m_changed.notify_all();
            return true;
        }
        m_calls.push_back({frequency, duration, m_clockMs});
        m_clockMs += duration;
        ++m_tones;
        m_changed.notify_all();
        if (m_tones > m_budget) {
            std::uint64_t cutsAtStart = m_cuts;
            m_changed.wait(lock, [&] { return m_cuts != cutsAtStart; });
        }
        return true;
    }

    // Waits (up to a generous limit) until at least `count` tones have been sounded.
    bool WaitForTones(std::size_t count) {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_tones >= count; });
    }

    // Every call so far, silence requests included (as 0, 0).
    std::vector<Call> Calls() {
        std::lock_guard lock(m_lock);
        return m_calls;
    }

    // The tones only, without silence requests.
    std::vector<Call> Tones() {
        std::vector<Call> tones;
        for (const Call& call : Calls()) {
            if (call.frequency != 0 || call.duration != 0) {
                tones.push_back(call);
            }
        }
        return tones;
    }

    void Clear() {
        std::lock_guard lock(m_lock);
        m_calls.clear();
        m_tones = 0;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Call> m_calls;
    std::uint64_t m_clockMs = 0;
    std::size_t m_tones = 0;
    std::uint64_t m_cuts = 0;
    std::size_t m_budget;
    std::chrono::microseconds m_startDelay{0};
};
