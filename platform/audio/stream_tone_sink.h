#pragma once

#include "platform/audio/pcm_output.h"
#include "platform/audio/tone_renderer.h"
#include "platform/audio/tone_sink.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A tone sink that plays samples through a PCM output. A feeder thread owns the output and
// the renderer: it turns the queued tones into samples a period at a time and keeps the
// output ahead of what is heard (up to the output's BufferFrames, topped up when half of it has
// played). Beep queues its tone and returns once the tone's last sample has been handed to the
// output, so at most one buffer before it is heard. When nothing follows a tone by the time the
// output is about to run dry, the tone falls away over a ramp; a tone that follows in time
// continues the wave with no ramp at all.
//
// Beep(0, 0), from any thread, throws away what is queued and lets the sound fall away over
// a ramp from where it is heard now (well within 10 ms); a Beep blocked on its tone returns.
//
// An output that stops taking samples is told once through Trouble::lost and replaced by a
// clock, so tones keep their time in silence; while Trouble::reopen is given, the feeder tries
// every couple of seconds of playing to open the output again and plays through it once it
// can, at whatever rate it opened with.
class StreamToneSink : public IToneSink {
public:
    struct Trouble {
        // Called on the feeder thread, with no lock held, each time the output is lost.
        std::function<void(const std::string& reason)> lost;
        // Opens the output afresh; null (with the reason) while it still cannot be opened.
        std::function<std::unique_ptr<IPcmOutput>(std::string& error)> reopen;
    };
    static constexpr auto kReopenInterval = std::chrono::seconds(2);

    explicit StreamToneSink(std::unique_ptr<IPcmOutput> output, Trouble trouble = {});
    // A sink whose output could not be opened at all: it starts over a clock at the given
    // rate and opens the output through trouble.reopen as soon as it can.
    StreamToneSink(unsigned sampleRate, Trouble trouble);
    // Lets the last tone finish and fall away, and waits until it has been heard.
    ~StreamToneSink() override;
    StreamToneSink(const StreamToneSink&) = delete;
    StreamToneSink& operator=(const StreamToneSink&) = delete;

    // Returns false for a frequency the output's rate cannot carry; it is silence instead.
    bool Beep(unsigned frequency, unsigned duration) override;
    unsigned SampleRate() const { return m_sampleRate.load(); }
    // Whether the output is a stand-in clock because the real one was lost or never opened.
    bool OutputLost() const { return m_outputLost.load(); }

private:
    struct Request {
        unsigned frequency;
        std::size_t frames;
        std::uint64_t id;
        bool started;
    };
    // The renderer as it was at the first sample of a written chunk, to find the wave where
    // it is heard when a cut drops what is queued.
    struct Snapshot {
        std::uint64_t firstFrame;
        ToneRenderer renderer;
    };

    void Feed();
    void WaitForTones(std::unique_lock<std::mutex>& lock,
                      std::optional<std::chrono::microseconds> longest);
    void FeedRequests(std::unique_lock<std::mutex>& lock);
    void FallAway();
    void Cut();
    void Drain();
    void WriteChunk(std::size_t frames, const ToneRenderer& before);
    std::chrono::microseconds TimeFor(std::size_t frames) const;
    // What is still queued when a tone with nothing after it starts to fall away: a tone that
    // arrives before then continues the wave.
    std::size_t MarginFrames() const { return m_sampleRate.load() / 100; }
    void LoseOutput(const std::string& reason);
    void TryReopen();

    std::unique_ptr<IPcmOutput> m_output;
    // Changed by the feeder only, under m_lock, when a reopened output plays at another rate.
    std::atomic<unsigned> m_sampleRate;
    // The feeder's own, like the output.
    ToneRenderer m_renderer;

    std::mutex m_lock;
    std::condition_variable m_feederWake; // the feeder waits on it
    std::condition_variable m_answered;   // Beep waits on it for its tone or its cut
    bool m_feederWaitsForTones = false;
    std::deque<Request> m_requests;
    std::uint64_t m_lastId = 0;
    std::uint64_t m_doneId = 0;
    std::uint64_t m_cuts = 0;
    std::uint64_t m_cutsDone = 0;
    bool m_quit = false;

    // The feeder's own.
    std::vector<std::int16_t> m_chunk;
    std::deque<Snapshot> m_history;
    std::uint64_t m_framesWritten = 0;
    std::atomic<bool> m_outputLost{false};
    Trouble m_trouble;
    std::chrono::steady_clock::time_point m_nextReopen{};

    std::thread m_feeder;
};
