#pragma once

#include "platform/audio/pcm_output.h"
#include "platform/audio/playback_clock.h"

#include <memory>
#include <string>

typedef struct _snd_pcm snd_pcm_t;

// An ALSA playback stream: 16-bit mono at 96000 Hz when the device offers it, else at least
// 48000 Hz. It stays open while tones follow one another.
class AlsaPcmOutput : public IPcmOutput {
public:
    ~AlsaPcmOutput() override;

    // Opens the named PCM ("default" for the desktop's sound). On failure returns null and
    // puts ALSA's reason in `error`.
    static std::unique_ptr<AlsaPcmOutput> Open(const std::string& device, std::string& error);

    unsigned SampleRate() const override { return m_sampleRate; }
    bool Write(const std::int16_t* samples, std::size_t frames) override;
    std::size_t QueuedFrames() override;
    void Drop() override;
    std::size_t BufferFrames() const override { return m_bufferFrames; }
    std::string FailureReason() const override { return m_failure; }

private:
    AlsaPcmOutput() = default;
    bool Configure(std::string& error);
    bool Recover(int error);

    snd_pcm_t* m_pcm = nullptr;
    unsigned m_sampleRate = 0;
    std::size_t m_bufferFrames = 0;
    // Some PCMs (the null plugin) take samples at once and report nothing queued. They are
    // paced by the clock instead, so that their timing is a device's.
    bool m_pacedByClock = false;
    bool m_pacingKnown = false;
    std::unique_ptr<PlaybackClock> m_clock;
    std::string m_failure;
};
