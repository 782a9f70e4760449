/*
 * Builds the sink that VELTRANE_AUDIO asks for and words the messages about its failures. Open
 * reads the choice, tries the output and leaves a sink in m_sink in every case, a silent one if
 * need be; Beep then forwards to it. WAV and ALSA outputs run behind a stream sink, which reports
 * a later loss through the callbacks handed over here.
 */
#include "platform/audio/sound_output.h"

#include "platform/audio/alsa_pcm_output.h"
#include "platform/audio/clock_pcm_output.h"
#include "platform/audio/null_tone_sink.h"
#include "platform/audio/stream_tone_sink.h"
#include "platform/audio/tone_sink_factory.h"
#include "platform/audio/wav_file_writer.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <system_error>

namespace {

// Only ALSA gets a reopen callback in Open, so only its messages may promise that sound returns.
bool ComesBack(const AudioChoice& choice) {
    return choice.kind == AudioChoice::Kind::Alsa;
}

// Reads as "to out.wav" for a file and "through alsa:hw:1" or "through default" for a device.
std::string Destination(const AudioChoice& choice) {
    return choice.kind == AudioChoice::Kind::Wav ? "to " + choice.target
                                                 : "through " + DescribeAudioChoice(choice);
}

} // namespace

SoundOutput::SoundOutput() : m_waiting(std::make_unique<NullToneSink>()) {}

SoundOutput::~SoundOutput() = default;

std::string SoundOutput::CannotOpenText(const AudioChoice& choice, const std::string& reason) {
    return "Cannot play sound " + Destination(choice) + " (" + reason + "). The sweep goes on " +
           (ComesBack(choice) ? "without sound until the device can be opened." : "without sound.");
}

std::string SoundOutput::LostText(const AudioChoice& choice, const std::string& reason) {
    return "Sound " + Destination(choice) + " stopped (" + reason + "). The sweep goes on " +
           (ComesBack(choice) ? "without sound until the device comes back." : "without sound.");
}

std::string SoundOutput::NotUnderstoodText(const std::string& value) {
    return "VELTRANE_AUDIO=\"" + value +
           "\" is not understood (it takes default, alsa:DEVICE, wav:PATH, speaker or null). "
           "Sound plays through default.";
}

void SoundOutput::Open(std::ostream& errors, TroubleListener trouble) {
    const char* value = std::getenv("VELTRANE_AUDIO");
    std::ostringstream said;
    // Collected in a string first, because any text here is the sign that the value was not
    // understood; the returned choice alone looks like a plain default.
    AudioChoice choice = AudioChoiceFromEnvironment(said);
    errors << said.str();
    if (!said.str().empty() && trouble) {
        trouble(NotUnderstoodText(value != nullptr ? value : ""));
    }
    std::string error;
    std::unique_ptr<IToneSink> sink;
    StreamToneSink::Trouble watch;
    // Captures copies, since the stream sink calls this from its feeder thread long after Open has
    // returned and its locals are gone.
    watch.lost = [trouble, choice](const std::string& reason) {
        if (trouble) {
            trouble(LostText(choice, reason));
        }
    };
    if (choice.kind == AudioChoice::Kind::Wav) {
        auto file = std::make_unique<WavFileWriter>();
        if (file->Open(choice.target, ClockPcmOutput::kDefaultSampleRate)) {
            sink = std::make_unique<StreamToneSink>(
                std::make_unique<ClockPcmOutput>(ClockPcmOutput::kDefaultSampleRate,
                                                 std::move(file)),
                std::move(watch));
        } else {
            // Read while `file` still exists: destroying it may make calls that change errno. A
            // non-empty `error` is what triggers the report below.
            error = std::generic_category().message(errno);
        }
    } else if (ComesBack(choice)) {
        // Set before `watch` is moved into either sink below, so a device missing at the start and
        // one lost later are retried the same way.
        watch.reopen = [choice](std::string& reason) -> std::unique_ptr<IPcmOutput> {
            return AlsaPcmOutput::Open(choice.target, reason);
        };
        if (std::unique_ptr<AlsaPcmOutput> output = AlsaPcmOutput::Open(choice.target, error)) {
            sink = std::make_unique<StreamToneSink>(std::move(output), std::move(watch));
        } else {
            // Silent in real time until the device can be opened.
            sink = std::make_unique<StreamToneSink>(ClockPcmOutput::kDefaultSampleRate,
                                                    std::move(watch));
        }
    } else {
        sink = OpenToneSink(choice, error);
    }
    if (!error.empty()) {
        errors << "veltrane: cannot open the sound output " << DescribeAudioChoice(choice) << " ("
               << error << "); playing nothing" << (ComesBack(choice) ? " until it opens" : "")
               << ". Set VELTRANE_AUDIO to another device, wav:PATH or null.\n";
        if (trouble) {
            trouble(CannotOpenText(choice, error));
        }
    }
    // A WAV file that could not be opened leaves `sink` null. The silent sink still takes each
    // tone's time, so the sweep keeps its pace.
    m_sink = sink ? std::move(sink) : std::make_unique<NullToneSink>();
}

// m_sink is read without a lock, which is why Open has to finish before another thread calls this.
// Until then m_waiting keeps the time.
bool SoundOutput::Beep(unsigned frequency, unsigned duration) {
    return m_sink ? m_sink->Beep(frequency, duration) : m_waiting->Beep(frequency, duration);
}
