#pragma once

#include "platform/audio/cut_signal.h"
#include "platform/audio/tone_sink.h"

// Sounds nothing, but takes each tone's time like a device, so a worker never spins.
class NullToneSink : public IToneSink {
public:
    bool Beep(unsigned frequency, unsigned duration) override {
        if (frequency == 0 && duration == 0) {
            m_cut.Cut();
        } else {
            m_cut.WaitFor(std::chrono::milliseconds(duration), m_cut.Begin());
        }
        return true;
    }

private:
    CutSignal m_cut;
};
