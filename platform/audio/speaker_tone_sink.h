#pragma once

#include "platform/audio/cut_signal.h"
#include "platform/audio/tone_sink.h"

#include <memory>
#include <string>

// The PC speaker through the kernel's pcspkr input device: a tone is an EV_SND / SND_TONE
// event with the frequency, and the same event with 0 silences it. The speaker makes a square
// wave, so there is no level or ramp to choose.
class SpeakerToneSink : public IToneSink {
public:
    ~SpeakerToneSink() override;
    // Finds and opens the speaker's event device; null (with the reason in `error`) when the
    // machine has none or it may not be written.
    static std::unique_ptr<SpeakerToneSink> Open(std::string& error);

    bool Beep(unsigned frequency, unsigned duration) override;

private:
    explicit SpeakerToneSink(int fd) : m_fd(fd) {}
    bool Sound(unsigned frequency);

    int m_fd;
    CutSignal m_cut;
};
