#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

// Plays samples on the steady clock: a run starts with the first samples written after the
// queue ran dry and plays rate samples a second from then. Stands in for a device's own
// clock where there is none (a file, nowhere, or a device that swallows samples at once).
class PlaybackClock {
public:
    using Clock = std::chrono::steady_clock;

    explicit PlaybackClock(unsigned sampleRate) : m_sampleRate(sampleRate) {}

    void Wrote(std::size_t frames, Clock::time_point now) {
        Queued(now);
        if (m_written == m_played) {
            m_runStart = now;
            m_written = m_played = 0;
        }
        m_written += frames;
    }

    // Samples not played yet at `now`.
    std::size_t Queued(Clock::time_point now) {
        if (m_written > m_played) {
            auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - m_runStart);
            auto due = static_cast<std::uint64_t>(elapsed.count()) * m_sampleRate / 1000000000ull;
            m_played = due < m_written ? due : m_written;
        }
        return static_cast<std::size_t>(m_written - m_played);
    }

    void Drop() { m_written = m_played = 0; }

private:
    unsigned m_sampleRate;
    Clock::time_point m_runStart{};
    std::uint64_t m_written = 0; // since the run started
    std::uint64_t m_played = 0;
};
