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
// the renderer and turns the queued tones into samples, as many tones in one go as the output
// has room for (its BufferFrames; topped up once half of it has played when they do not all
// fit).
//
// Beep queues its tone and returns at once while the tones ahead of what is heard, the queued
// ones and those in the output, come to no more than kAheadLimit; past that it waits until they
// are down to kResumeAhead. A sweep of short tones thus queues about a second of them at a
// time and sleeps in between, instead of handing each tone over on its own. A tone that follows
// in time continues the wave with no ramp at all; when nothing follows by the time the output
// is about to run dry, the sound falls away over a ramp. Sound that starts from silence waits a
// moment (kGatherTime) for a first few tones, so the first tones of a fast sweep do not each
// run dry before the next arrives.
//
// Beep(0, 0), from any thread, throws away what is queued and lets the sound fall away over
// a ramp from where it is heard now (well within 10 ms); a Beep waiting for room returns.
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
    static constexpr auto kAheadLimit = std::chrono::milliseconds(1000);
    static constexpr auto kResumeAhead = std::chrono::milliseconds(200);
    static constexpr auto kGatherTime = std::chrono::milliseconds(20);

    explicit StreamToneSink(std::unique_ptr<IPcmOutput> output, Trouble trouble = {});
    // A sink whose output could not be opened at all: it starts over a clock at the given
    // rate and opens the output through trouble.reopen as soon as it can.
    StreamToneSink(unsigned sampleRate, Trouble trouble);
    // Plays what is queued to its end, lets it fall away, and waits until it has been heard.
    ~StreamToneSink() override;
    StreamToneSink(const StreamToneSink&) = delete;
    StreamToneSink& operator=(const StreamToneSink&) = delete;

    // Returns false for a frequency the output's rate cannot carry; it is silence instead.
    bool Beep(unsigned frequency, unsigned duration) override;
    unsigned SampleRate() const { return m_sampleRate.load(); }
    // Whether the output is a stand-in clock because the real one was lost or never opened.
    bool OutputLost() const { return m_outputLost.load(); }

private:
    using Clock = std::chrono::steady_clock;

    struct Request {
        unsigned frequency;
        std::size_t frames; // still to render
        bool started;
    };
    // The renderer as it was at a sample it wrote (the first of each chunk and of each tone in
    // it), to find the wave where it is heard when a cut drops what is queued.
    struct Snapshot {
        std::uint64_t firstFrame;
        ToneRenderer::State state;
    };

    void Feed();
    void FeedWhileQueued(std::unique_lock<std::mutex>& lock, bool& gathered);
    void WaitWhileIdle(std::unique_lock<std::mutex>& lock);
    void WaitForTones(std::unique_lock<std::mutex>& lock, std::optional<Clock::duration> longest,
                      std::size_t wakeAtFrames);
    void FeedRequests(std::unique_lock<std::mutex>& lock);
    std::size_t RenderRequests(std::size_t room);
    void FallAway();
    void Cut();
    void Drain();
    void WriteChunk(std::size_t frames);
    std::size_t QueuedInOutput();
    Clock::duration AheadOfHearing(Clock::time_point now) const;
    Clock::duration DurationOf(std::size_t frames) const;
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
    std::condition_variable m_answered;   // Beep waits on it for room or its cut
    // While the feeder waits for tones: Beep wakes it once this many frames are queued, or
    // when a Beep has to wait for room (the end of a run of tones queued in one go).
    bool m_feederWaitsForTones = false;
    std::size_t m_wakeFeederAt = 0;
    std::uint64_t m_beepsWaiting = 0; // counts up each time a Beep starts waiting for room
    std::deque<Request> m_requests;
    std::size_t m_requestFrames = 0;
    std::uint64_t m_cuts = 0;
    std::uint64_t m_cutsDone = 0;
    bool m_quit = false;
    // When what the output holds will have played, as the feeder last knew it; Beep reckons
    // how far ahead its tones are from it without asking the output.
    std::atomic<Clock::time_point> m_outputEndsAt{Clock::time_point{}};

    // The feeder's own.
    std::vector<std::int16_t> m_chunk;
    std::vector<Snapshot> m_chunkSnapshots;
    std::deque<Snapshot> m_history;
    std::uint64_t m_framesWritten = 0;
    std::atomic<bool> m_outputLost{false};
    Trouble m_trouble;
    Clock::time_point m_nextReopen{};

    std::thread m_feeder;
};
