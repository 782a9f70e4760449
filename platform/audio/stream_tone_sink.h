#pragma once

#include "platform/audio/pcm_output.h"
#include "platform/audio/tone_renderer.h"
#include "platform/audio/tone_sink.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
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
class StreamToneSink : public IToneSink {
public:
    explicit StreamToneSink(std::unique_ptr<IPcmOutput> output);
    // Lets the last tone finish and fall away, and waits until it has been heard.
    ~StreamToneSink() override;
    StreamToneSink(const StreamToneSink&) = delete;
    StreamToneSink& operator=(const StreamToneSink&) = delete;

    // Returns false for a frequency the output's rate cannot carry; it is silence instead.
    bool Beep(unsigned frequency, unsigned duration) override;
    unsigned SampleRate() const { return m_sampleRate; }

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
    std::size_t MarginFrames() const { return m_sampleRate / 100; }

    std::unique_ptr<IPcmOutput> m_output;
    const unsigned m_sampleRate;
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
    bool m_outputFailed = false;

    std::thread m_feeder;
};
