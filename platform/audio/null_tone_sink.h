#pragma once

#include "platform/audio/tone_sink.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// Sounds nothing, but takes each tone's time like a device, so a worker never spins. Tones
// run on a timeline of their own that a silence request brings back to now. A tone that ends
// within kAheadLimit of now returns at once; a later one waits until it is over. A sweep of
// very short tones thus sleeps once for a few of them instead of once for each, while a lone
// tone of any audible length still takes its whole time.
class NullToneSink : public IToneSink {
public:
    static constexpr auto kAheadLimit = std::chrono::milliseconds(20);

    bool Beep(unsigned frequency, unsigned duration) override;

private:
    using Clock = std::chrono::steady_clock;

    std::mutex m_lock;
    std::condition_variable m_cut;
    std::uint64_t m_cuts = 0;
    Clock::time_point m_endsAt{};
};
