// Renders one whole sweep cycle through the sinks' sample renderer and through a naive one
// (every tone from phase zero, no ramps) and prints, one figure a line,
//   figure: ours <value> | naive <value> <unit>
// for the largest frequency error, the largest timing error, the energy below 15 kHz around
// tone boundaries, the start and the stop, the CPU time per second of audio, and how fast a
// silence request cuts a long tone. Two sweeps: the default one, whose tones all end on a
// whole cycle (so the naive renderer's restarts go unheard there), and one of odd
// frequencies and lengths, where they do not.
//
// The measurements are those of the audio tests (tests/platform/audio/sound_analysis.h), so
// the figures and the tests agree on what they measure.
#include "platform/audio/audio_choice.h"
#include "platform/audio/clock_pcm_output.h"
#include "platform/audio/stream_tone_sink.h"
#include "platform/audio/tone_renderer.h"
#include "platform/audio/tone_sink_factory.h"
#include "tests/platform/audio/sound_analysis.h"
#include "tone/tone_generator.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr unsigned kRate = 48000;
constexpr std::size_t kLeadIn = 4096; // silence before the sweep and after it

struct Sweep {
    const char* name;
    unsigned lower, upper, step, delay;
};

struct Layout {
    std::vector<unsigned> frequencies;
    std::vector<std::size_t> starts; // and the end, one more than the tones
};

Layout LayOut(const Sweep& sweep) {
    Layout layout;
    std::size_t at = kLeadIn;
    for (unsigned f = sweep.lower; f <= sweep.upper; f += sweep.step) {
        layout.frequencies.push_back(f);
        layout.starts.push_back(at);
        at += ToneRenderer::FramesAt(sweep.delay, kRate);
    }
    layout.starts.push_back(at);
    return layout;
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::vector<std::int16_t> RenderOurs(const Layout& layout, double& cpuSeconds) {
    std::vector<std::int16_t> s(layout.starts.back() + kLeadIn);
    ToneRenderer renderer(kRate);
    double start = ThreadCpuSeconds();
    renderer.Render(s.data(), kLeadIn);
    for (std::size_t k = 0; k < layout.frequencies.size(); ++k) {
        renderer.SetFrequency(layout.frequencies[k]);
        // A period at a time, as the sink renders.
        for (std::size_t at = layout.starts[k]; at < layout.starts[k + 1]; at += kRate / 100) {
            renderer.Render(&s[at], std::min<std::size_t>(kRate / 100, layout.starts[k + 1] - at));
        }
    }
    renderer.SetFrequency(0);
    renderer.Render(&s[layout.starts.back()], kLeadIn);
    cpuSeconds = ThreadCpuSeconds() - start;
    return s;
}

std::vector<std::int16_t> RenderNaive(const Layout& layout, double& cpuSeconds) {
    std::vector<std::int16_t> s(layout.starts.back() + kLeadIn);
    double start = ThreadCpuSeconds();
    for (std::size_t k = 0; k < layout.frequencies.size(); ++k) {
        double w = 2 * std::numbers::pi * layout.frequencies[k] / kRate;
        for (std::size_t n = layout.starts[k]; n < layout.starts[k + 1]; ++n) {
            s[n] = static_cast<std::int16_t>(
                std::lrint(ToneRenderer::kLevel * 32767 *
                           std::sin(w * static_cast<double>(n - layout.starts[k]))));
        }
    }
    cpuSeconds = ThreadCpuSeconds() - start;
    return s;
}

// Where the tone changes, found from the samples alone: the split of a window into two
// stretches, each fitted best (least squares) by a sine of its tone. A wave that goes on
// without a jump agrees with both tones at the new tone's first sample (its phase is where the
// old tone left it), and a sample near a crest hardly tells two close frequencies apart, so
// several splits can fit equally well (within kSameFit). The error is how far the nearest of
// those splits lies from the boundary's own position (its first sample, or the one after).
long BoundaryError(const std::vector<std::int16_t>& s, std::size_t nominal, double before,
                   double after) {
    constexpr long kSearch = 8;
    constexpr std::size_t kWindow = 480;
    constexpr double kSameFit = 1.0; // squared LSB; a misplaced split costs tens
    std::vector<double> errors;
    for (long d = -kSearch; d <= kSearch; ++d) {
        std::size_t b = nominal + d;
        errors.push_back(FitSine(s, b - kWindow, b, before, kRate).squaredError +
                         FitSine(s, b, b + kWindow, after, kRate).squaredError);
    }
    double best = *std::min_element(errors.begin(), errors.end());
    long nearest = kSearch + 1;
    for (long d = -kSearch; d <= kSearch; ++d) {
        if (errors[d + kSearch] <= best + kSameFit) {
            long distance = d < 0 ? -d : (d > 1 ? d - 1 : 0);
            nearest = std::min(nearest, distance);
        }
    }
    return nearest;
}

// The same boundary measured on the exact wave, in doubles with nothing rounded: what the
// analysis itself sees at a phase-continuous change of frequency, its floor there.
double ExactBoundaryDb(const Layout& layout) {
    double worst = -1e9;
    constexpr std::size_t kSpan = 4096;
    for (std::size_t k = 0; k + 1 < layout.frequencies.size(); ++k) {
        std::vector<double> wave(2 * kSpan);
        double phase = 0;
        for (std::size_t i = 0; i < wave.size(); ++i) {
            wave[i] = ToneRenderer::kLevel * 32767 * std::sin(phase);
            double f = i < kSpan ? layout.frequencies[k] : layout.frequencies[k + 1];
            phase += 2 * std::numbers::pi * f / kRate;
        }
        worst = std::max(worst, LowBandDb(wave, kSpan, 15000, kRate));
    }
    return worst;
}

struct Figures {
    double frequencyError = 0;
    long timingError = 0;
    double boundaryDb = -1e9;
    double floorDb = -1e9;
    double startDb = 0;
    double stopDb = 0;
};

Figures Measure(const std::vector<std::int16_t>& s, const Layout& layout) {
    Figures f;
    std::size_t ramp = ToneRenderer(kRate).RampFrames();
    for (std::size_t k = 0; k < layout.frequencies.size(); ++k) {
        std::size_t begin = layout.starts[k] + ramp, end = layout.starts[k + 1];
        double measured = MeasureFrequency(s, begin, end, layout.frequencies[k], kRate);
        f.frequencyError = std::max(f.frequencyError, std::abs(measured - layout.frequencies[k]));
        f.floorDb = std::max(f.floorDb, LowBandDb(s, (begin + end) / 2, 15000, kRate));
        if (k + 1 < layout.frequencies.size()) {
            std::size_t at = layout.starts[k + 1];
            long error = BoundaryError(s, at, layout.frequencies[k], layout.frequencies[k + 1]);
            f.timingError = std::max(f.timingError, error);
            f.boundaryDb = std::max(f.boundaryDb, LowBandDb(s, at, 15000, kRate));
        }
    }
    f.startDb = LowBandDb(s, layout.starts.front(), 15000, kRate);
    f.stopDb = LowBandDb(s, layout.starts.back(), 15000, kRate);
    return f;
}

void Print(const char* figure, double ours, double naive, const char* unit, int decimals) {
    std::printf("figure: %s: ours %.*f | naive %.*f %s\n", figure, decimals, ours, decimals, naive,
                unit);
}

void CompareSweep(const Sweep& sweep) {
    Layout layout = LayOut(sweep);
    double ourCpu = 0, naiveCpu = 0;
    std::vector<std::int16_t> ours = RenderOurs(layout, ourCpu);
    std::vector<std::int16_t> naive = RenderNaive(layout, naiveCpu);
    Figures a = Measure(ours, layout), b = Measure(naive, layout);
    double seconds = static_cast<double>(layout.starts.back() - kLeadIn) / kRate;
    std::printf("sweep %s: %u..%u Hz, step %u Hz, %u ms a tone, %zu tones, %.1f s\n", sweep.name,
                sweep.lower, sweep.upper, sweep.step, sweep.delay, layout.frequencies.size(),
                seconds);
    Print("largest frequency error", a.frequencyError, b.frequencyError, "Hz", 4);
    Print("largest timing error", static_cast<double>(a.timingError),
          static_cast<double>(b.timingError), "samples", 0);
    Print("energy below 15 kHz across tone boundaries (worst)", a.boundaryDb, b.boundaryDb, "dB",
          1);
    Print("energy below 15 kHz inside tones (analysis floor)", a.floorDb, b.floorDb, "dB", 1);
    double exact = ExactBoundaryDb(layout);
    Print("energy below 15 kHz across boundaries of the exact wave (floor there)", exact, exact,
          "dB", 1);
    Print("energy below 15 kHz across the start", a.startDb, b.startDb, "dB", 1);
    Print("energy below 15 kHz across the stop", a.stopDb, b.stopDb, "dB", 1);
    Print("render CPU per second of audio", 100 * ourCpu / seconds, 100 * naiveCpu / seconds,
          "% of one core", 4);
}

void MeasureGenerator(IToneSink& sink);

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The stream sink playing in real time into nothing: feeder thread, pacing and rendering,
// all a device would cost besides the device itself.
void MeasurePlayback() {
    // Tones run up to a second ahead of what is heard, so the figure is the CPU over the time
    // the Beeps took, once the first second is queued.
    StreamToneSink sink(std::make_unique<ClockPcmOutput>());
    for (unsigned i = 0; i < 3; ++i) {
        sink.Beep(16000 + 10 * i, 500);
    }
    double start = ProcessCpuSeconds();
    auto began = std::chrono::steady_clock::now();
    for (unsigned i = 3; i < 11; ++i) {
        sink.Beep(16000 + 10 * i, 500);
    }
    double cpu = ProcessCpuSeconds() - start;
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("figure: real-time playback CPU (stream sink, %.1f s of the sweep): ours %.4f | "
                "naive n/a %% of one core\n",
                seconds, 100 * cpu / seconds);
}

// The whole sink in real time (feeder thread, pacing, file), and how soon a silence request
// ends a 10-second tone: the generator's Stop returns, and the sound has fallen away.
void MeasureSink() {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("sweep_quality-" + std::to_string(getpid()) + ".wav"))
                           .string();
    std::string error;
    auto sink = OpenToneSink({AudioChoice::Kind::Wav, path}, error);
    if (!sink) {
        std::printf("cannot write %s: %s\n", path.c_str(), error.c_str());
        return;
    }
    MeasureGenerator(*sink);
    sink.reset();
    std::filesystem::remove(path);
}

void MeasureGenerator(IToneSink& sink) {
    class Quiet : public IErrorReporter {
        void ReportError(std::string_view) override {}
    } reporter;
    CToneGenerator generator(sink, reporter);
    int lower = 16000, upper = 20000, delay = 500, step = 10;
    generator.ValidateAndSet(lower, upper, delay, step);

    double start = ProcessCpuSeconds();
    generator.StartSweep();
    std::this_thread::sleep_for(std::chrono::seconds(4));
    std::printf("figure: real-time playback CPU (generator and WAV sink, 4 s): ours %.4f | naive "
                "n/a %% of one core\n",
                100 * (ProcessCpuSeconds() - start) / 4);

    double worst = 0, total = 0;
    constexpr int kRounds = 20;
    delay = 10000;
    generator.ValidateAndSet(lower, upper, delay, step);
    for (int i = 0; i < kRounds; ++i) {
        generator.StartSweep();
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        auto asked = std::chrono::steady_clock::now();
        generator.Stop();
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked)
                .count();
        worst = std::max(worst, ms);
        total += ms;
    }
    std::printf("figure: Stop during a 10 s tone, until it returns (mean of %d): ours %.3f | "
                "naive n/a ms\n",
                kRounds, total / kRounds);
    std::printf("figure: Stop during a 10 s tone, until it returns (worst): ours %.3f | naive "
                "n/a ms\n",
                worst);
    std::printf("figure: sound after the silence request (the fall): ours %.1f | naive 0.0 ms\n",
                ToneRenderer::kRampMicroseconds / 1000.0);
}

} // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    CompareSweep({"default", 16000, 20000, 10, 500});
    CompareSweep({"odd", 16001, 19994, 7, 333});
    MeasurePlayback();
    MeasureSink();
    return 0;
}
