#pragma once

#include "platform/audio/audio_choice.h"
#include "platform/audio/tone_sink.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>

// A program's sound output, the sink VELTRANE_AUDIO chooses, opened only when Open is called:
// a program that is about to find another copy of itself running opens no device and touches
// no file. Until then (and for the silence request at any time) Beep keeps a tone's time and
// sounds nothing.
//
// Every failure is told, as a sentence for the user, through the trouble callback (on any
// thread; the program brings it to its own) and once on stderr: a VELTRANE_AUDIO that is not
// understood, an output that cannot be opened, an output that stops taking samples. The sweep
// goes on in silence. An ALSA device that was missing or went away is tried again while tones
// play, and sound comes back through it once it opens.
class SoundOutput : public IToneSink {
public:
    using TroubleListener = std::function<void(const std::string& text)>;

    SoundOutput();
    ~SoundOutput() override;
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Opens the chosen output. Called once, on the thread that starts the tone workers, before
    // it starts any.
    void Open(std::ostream& errors, TroubleListener trouble);
    bool Beep(unsigned frequency, unsigned duration) override;

    // The texts the user is told, kept together so that they read alike.
    static std::string CannotOpenText(const AudioChoice& choice, const std::string& reason);
    static std::string LostText(const AudioChoice& choice, const std::string& reason);
    static std::string NotUnderstoodText(const std::string& value);

private:
    std::unique_ptr<IToneSink> m_waiting;
    std::unique_ptr<IToneSink> m_sink;
};
