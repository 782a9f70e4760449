/*
 * Keeps time without sound: tones extend one shared end time, and a caller sleeps only when that
 * lies too far ahead.
 */
#include "platform/audio/null_tone_sink.h"

#include <algorithm>

bool NullToneSink::Beep(unsigned frequency, unsigned duration) {
    std::unique_lock lock(m_lock);
    Clock::time_point now = Clock::now();
    if (frequency == 0 && duration == 0) {
        ++m_cuts;
        m_endsAt = now;
        m_cut.notify_all();
        return true;
    }
    m_endsAt = std::max(m_endsAt, now) + std::chrono::milliseconds(duration);
    // Three 8 ms tones asked for together end at 8, 16 and 24 ms: two return at once, the third
    // sleeps until 24.
    if (m_endsAt - now <= kAheadLimit) {
        return true;
    }
    std::uint64_t cuts = m_cuts;
    Clock::time_point until = m_endsAt;
    m_cut.wait_until(lock, until, [&] { return m_cuts != cuts; });
    return true;
}
