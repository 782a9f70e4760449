// sweep_preview --seconds N --fallback-wav PATH
//
// Plays the default sweep (16000 to 20000 Hz in steps of 10 Hz, 500 ms a tone) for N seconds
// through the output VELTRANE_AUDIO names. When that output cannot be opened, the sweep goes
// to the WAV file at PATH instead, and the program says where.
#include "platform/audio/audio_choice.h"
#include "platform/audio/tone_sink_factory.h"
#include "tone/tone_generator.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace {

// Errors go to standard error, which leaves standard output to the progress lines.
class StderrReporter : public IErrorReporter {
public:
    void ReportError(std::string_view text) override {
        std::cerr << "sweep_preview: " << text << "\n";
    }
};

struct Options {
    int seconds = 5;
    std::string fallbackWav = "sweep-preview.wav";
};

// On false, options may already hold some of the new values, so the caller must not use them. An
// option given twice keeps the last value.
bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Every option takes a value, so a last argument standing alone is refused. This also
        // keeps argv[++i] in range in both branches below.
        if (i + 1 >= argc) {
            return false;
        }
        if (arg == "--seconds") {
            char* end = nullptr;
            long seconds = std::strtol(argv[++i], &end, 10);
            // "5s" leaves end on the "s" and is refused. A number too large for long comes back
            // clamped to its limit, which the range check rejects, and the upper bound makes the
            // cast to int lossless.
            if (*end != '\0' || seconds < 0 || seconds > 86400) {
                return false;
            }
            options.seconds = static_cast<int>(seconds);
        } else if (arg == "--fallback-wav") {
            options.fallbackWav = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

// On success, where names the output that really opened, whether first choice or fallback. Null
// means both failed; the messages are already printed, so main only has to set the exit code.
std::unique_ptr<IToneSink> OpenOutput(const Options& options, std::string& where) {
    AudioChoice choice = AudioChoiceFromEnvironment(std::cerr);
    std::string error;
    std::unique_ptr<IToneSink> sink = OpenToneSink(choice, error);
    where = DescribeAudioChoice(choice);
    if (sink) {
        return sink;
    }
    std::cerr << "sweep_preview: cannot open the sound output " << where << " (" << error
              << ", see VELTRANE_AUDIO); writing the sweep to " << options.fallbackWav
              << " instead\n";
    AudioChoice wav{AudioChoice::Kind::Wav, options.fallbackWav};
    sink = OpenToneSink(wav, error);
    where = options.fallbackWav;
    if (!sink) {
        std::cerr << "sweep_preview: cannot write " << options.fallbackWav << " (" << error
                  << ")\n";
    }
    return sink;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << "usage: sweep_preview [--seconds N] [--fallback-wav PATH]\n";
        // Exit code 2 means a bad command line, 1 that no output could be opened.
        return 2;
    }
    std::string where;
    std::unique_ptr<IToneSink> sink = OpenOutput(options, where);
    if (!sink) {
        return 1;
    }
    StderrReporter reporter;
    {
        // The generator works on *sink and reporter by reference, so this inner scope destroys it
        // before the sink is released below.
        CToneGenerator generator(*sink, reporter);
        int lower = 16000, upper = 20000, delay = 500, step = 10;
        generator.ValidateAndSet(lower, upper, delay, step);
        // std::endl flushes, so the line is visible during the sleep rather than after it.
        std::cout << "sweep_preview: playing " << lower << " to " << upper << " Hz in steps of "
                  << step << " Hz, " << delay << " ms a tone, for " << options.seconds
                  << " s through " << where << std::endl;
        generator.StartSweep();
        // This sets the playing time; nothing waits for the sweep to finish. A full pass has
        // (20000 - 16000) / 10 + 1 = 401 tones, about 200 s, so the default 5 s covers only about
        // the first ten.
        std::this_thread::sleep_for(std::chrono::seconds(options.seconds));
    }
    sink.reset();
    std::cout << "sweep_preview: done" << std::endl;
    return 0;
}
