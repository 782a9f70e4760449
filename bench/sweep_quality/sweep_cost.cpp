// What a running sweep costs, side by side for tones of 500, 10, 1 and 0 ms through the null
// sink and the WAV sink: the CPU of every thread but the measuring one (the generator's worker,
// the sink's feeder), their wake-ups a second (voluntary and involuntary context switches),
// and the CPU per tone. For the WAV sink the file is then compared, sample by sample, with the
// ideal rendering of the same tones from the first one: where it first differs, and how many
// times the sound dips (a fall and a rise) while the sweep goes on.
//
//   build/bin/sweep_cost [seconds per case, default 4; 500 ms tones get twice as long]
//                        [one delay alone, in ms]
#include "bench/sweep_quality/thread_usage.h"
#include "platform/audio/audio_choice.h"
#include "platform/audio/null_tone_sink.h"
#include "platform/audio/tone_renderer.h"
#include "platform/audio/tone_sink_factory.h"
#include "tests/platform/audio/sound_analysis.h"
#include "tone/tone_generator.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr unsigned kRate = 48000;
constexpr int kLower = 16000, kUpper = 20000, kStep = 10;

// Counts the tones on their way to the real sink; one relaxed add costs nothing beside a tone.
class CountingSink : public IToneSink {
public:
    explicit CountingSink(IToneSink& inner) : m_inner(inner) {}
    bool Beep(unsigned frequency, unsigned duration) override {
        if (frequency != 0 || duration != 0) {
            m_tones.fetch_add(1, std::memory_order_relaxed);
        }
        return m_inner.Beep(frequency, duration);
    }
    std::uint64_t Tones() const { return m_tones.load(); }

private:
    IToneSink& m_inner;
    std::atomic<std::uint64_t> m_tones{0};
};

class Quiet : public IErrorReporter {
    void ReportError(std::string_view) override {}
};

struct Cost {
    double cpuSeconds = 0;
    std::uint64_t wakeups = 0;
    std::uint64_t tones = 0;
    double seconds = 0;
};

Cost RunSweep(IToneSink& sink, int delay, double seconds) {
    CountingSink counting(sink);
    Quiet quiet;
    CToneGenerator generator(counting, quiet);
    int lower = kLower, upper = kUpper, step = kStep;
    generator.ValidateAndSet(lower, upper, delay, step);
    ThreadUsage before = ThreadUsage::Now();
    auto started = std::chrono::steady_clock::now();
    generator.StartSweep();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    ThreadUsage after = ThreadUsage::Now();
    Cost cost{after.CpuSecondsSince(before), after.WakeupsSince(before), counting.Tones(),
              std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()};
    generator.Stop();
    return cost;
}

// The sweep as the renderer plays it when nothing goes wrong: the tones back to back from
// the first one, the generator's frequencies in order.
std::vector<std::int16_t> IdealSweep(int delay, std::size_t samples) {
    ToneRenderer renderer(kRate);
    std::vector<std::int16_t> ideal(samples);
    std::size_t toneFrames = ToneRenderer::FramesAt(static_cast<unsigned>(delay), kRate);
    int frequency = kLower;
    for (std::size_t at = 0; at < samples; at += toneFrames) {
        renderer.SetFrequency(static_cast<unsigned>(frequency));
        renderer.Render(&ideal[at], std::min(toneFrames, samples - at));
        frequency = frequency + kStep > kUpper ? kLower : frequency + kStep;
    }
    return ideal;
}

struct Timing {
    std::size_t samples = 0;   // before the stop's fall
    std::size_t exactUpTo = 0; // the first sample that differs from the ideal sweep
    int dips = 0;              // falls below full level while the sweep goes on
};

// The level over a millisecond (a few cycles of any tone in the sweep) stays at full through a
// steady sweep; a fall and a rise show as a run of lower levels.
int CountDips(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    constexpr std::size_t kWindow = kRate / 1000;
    const double full = ToneRenderer::kLevel * 32767 / std::sqrt(2.0);
    int dips = 0;
    bool low = false;
    for (std::size_t at = from; at + kWindow <= to; at += kWindow) {
        double energy = 0;
        for (std::size_t n = at; n < at + kWindow; ++n) {
            energy += static_cast<double>(s[n]) * s[n];
        }
        bool nowLow = std::sqrt(energy / kWindow) < 0.7 * full;
        dips += nowLow && !low ? 1 : 0;
        low = nowLow;
    }
    return dips;
}

Timing CheckTiming(const std::string& path, int delay) {
    Recording recording = ReadWav(path);
    Timing timing;
    std::size_t ramp = ToneRenderer(kRate).RampFrames();
    if (recording.samples.size() <= 2 * ramp || delay == 0) {
        return timing;
    }
    timing.samples = recording.samples.size() - ramp;
    std::vector<std::int16_t> ideal = IdealSweep(delay, timing.samples);
    while (timing.exactUpTo < timing.samples &&
           recording.samples[timing.exactUpTo] == ideal[timing.exactUpTo]) {
        ++timing.exactUpTo;
    }
    timing.dips = CountDips(recording.samples, ramp, timing.samples);
    return timing;
}

void Print(const char* sinkName, int delay, const Cost& cost, const Timing* timing) {
    double cpuPercent = 100 * cost.cpuSeconds / cost.seconds;
    double perTone = cost.tones > 0 ? 1e6 * cost.cpuSeconds / static_cast<double>(cost.tones) : 0;
    std::printf("%-4s %3d ms tones: CPU %7.4f %% of one core | %7.1f wake-ups/s | %8.1f tones/s | "
                "%6.2f us CPU per tone",
                sinkName, delay, cpuPercent, static_cast<double>(cost.wakeups) / cost.seconds,
                static_cast<double>(cost.tones) / cost.seconds, perTone);
    if (timing != nullptr && timing->samples > 0) {
        std::printf(" | exact for %zu of %zu samples, %d dips", timing->exactUpTo, timing->samples,
                    timing->dips);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    double seconds = argc > 1 ? std::atof(argv[1]) : 4.0;
    std::string path = (std::filesystem::temp_directory_path() /
                        ("sweep_cost-" + std::to_string(getpid()) + ".wav"))
                           .string();
    std::vector<int> delays = {500, 10, 1, 0};
    if (argc > 2) {
        delays = {std::atoi(argv[2])};
    }
    for (int delay : delays) {
        double length = delay == 500 ? 2 * seconds : seconds;
        {
            NullToneSink sink;
            Print("null", delay, RunSweep(sink, delay, length), nullptr);
        }
        std::string error;
        std::unique_ptr<IToneSink> sink = OpenToneSink({AudioChoice::Kind::Wav, path}, error);
        if (!sink) {
            std::printf("cannot write %s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
        Cost cost = RunSweep(*sink, delay, length);
        sink.reset();
        Timing timing = CheckTiming(path, delay);
        Print("wav", delay, cost, &timing);
    }
    std::filesystem::remove(path);
    return 0;
}
