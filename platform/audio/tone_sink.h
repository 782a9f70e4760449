#pragma once

// Where tones go. Beep sounds a tone of the given frequency (Hz) for the given duration (ms)
// and returns when it is over. Beep(0, 0) is the silence request: it cuts a tone that another
// thread is sounding, at once.
class IToneSink {
public:
    virtual ~IToneSink() = default;
    virtual bool Beep(unsigned frequency, unsigned duration) = 0;
};
