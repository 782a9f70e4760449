/*
 * Turns an audio choice into a tone sink that can be used at once. CreateToneSink takes the choice
 * from the environment and passes it to OpenToneSink, which returns null when the device or file
 * cannot be opened; CreateToneSink then reports the reason and falls back to a NullToneSink, so
 * its caller gets a sink either way.
 */
#include "platform/audio/tone_sink_factory.h"

#include "platform/audio/alsa_pcm_output.h"
#include "platform/audio/clock_pcm_output.h"
#include "platform/audio/null_tone_sink.h"
#include "platform/audio/speaker_tone_sink.h"
#include "platform/audio/stream_tone_sink.h"
#include "platform/audio/wav_file_writer.h"

#include <cerrno>
#include <system_error>

std::unique_ptr<IToneSink> OpenToneSink(const AudioChoice& choice, std::string& error) {
    switch (choice.kind) {
    case AudioChoice::Kind::Alsa: {
        std::unique_ptr<AlsaPcmOutput> output = AlsaPcmOutput::Open(choice.target, error);
        if (!output) {
            return nullptr;
        }
        return std::make_unique<StreamToneSink>(std::move(output));
    }
    case AudioChoice::Kind::Wav: {
        auto file = std::make_unique<WavFileWriter>();
        if (!file->Open(choice.target, ClockPcmOutput::kDefaultSampleRate)) {
            // Read while the writer still exists: its destructor may call close, which can change
            // errno.
            error = std::generic_category().message(errno);
            return nullptr;
        }
        // The clock runs at the rate written in the file's header; with two different rates the
        // file would play at the wrong speed and pitch.
        return std::make_unique<StreamToneSink>(
            std::make_unique<ClockPcmOutput>(ClockPcmOutput::kDefaultSampleRate, std::move(file)));
    }
    case AudioChoice::Kind::Speaker:
        return SpeakerToneSink::Open(error);
    case AudioChoice::Kind::Null:
        return std::make_unique<NullToneSink>();
    }
    return nullptr;
}

std::unique_ptr<IToneSink> CreateToneSink(std::ostream& errors) {
    AudioChoice choice = AudioChoiceFromEnvironment(errors);
    std::string error;
    std::unique_ptr<IToneSink> sink = OpenToneSink(choice, error);
    if (sink) {
        return sink;
    }
    errors << "veltrane: cannot open the sound output " << DescribeAudioChoice(choice) << " ("
           << error
           << "); playing nothing. Set VELTRANE_AUDIO to another device, wav:PATH or "
              "null.\n";
    return std::make_unique<NullToneSink>();
}
