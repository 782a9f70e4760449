#pragma once

#include "platform/audio/pcm_output.h"
#include "platform/audio/playback_clock.h"
#include "platform/audio/wav_file_writer.h"

#include <memory>
#include <vector>

// An output with no device behind it, paced by the clock like one. With a WAV file, each
// sample reaches the file when it has played, so the file holds exactly what was heard: a
// silence request throws away what was queued before it reached the file.
class ClockPcmOutput : public IPcmOutput {
public:
    static constexpr unsigned kDefaultSampleRate = 48000;

    // Without a file the samples go nowhere.
    explicit ClockPcmOutput(unsigned sampleRate = kDefaultSampleRate,
                            std::unique_ptr<WavFileWriter> file = nullptr);

    unsigned SampleRate() const override { return m_sampleRate; }
    bool Write(const std::int16_t* samples, std::size_t frames) override;
    std::size_t QueuedFrames() override;
    void Drop() override;
    std::size_t BufferFrames() const override;
    std::string FailureReason() const override { return m_failure; }

private:
    // Hands what has played to the file; returns what is still queued.
    std::size_t Advance();

    unsigned m_sampleRate;
    std::unique_ptr<WavFileWriter> m_file;
    PlaybackClock m_clock;
    std::vector<std::int16_t> m_queued; // for the file; its first m_inFile are there already
    std::size_t m_inFile = 0;
    // Set once the file stops taking samples (a full disk); what plays after goes nowhere.
    std::string m_failure;
};
