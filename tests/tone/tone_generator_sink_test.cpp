#include "platform/audio/audio_choice.h"
#include "platform/audio/tone_renderer.h"
#include "platform/audio/tone_sink_factory.h"
#include "tests/platform/audio/sound_analysis.h"
#include "tests/tone/recording_reporter.h"
#include "tone/tone_generator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Counts the tones on their way to the sink.
class CountingSink : public IToneSink {
public:
    explicit CountingSink(IToneSink& inner) : m_inner(inner) {}
    bool Beep(unsigned frequency, unsigned duration) override {
        if (frequency != 0 || duration != 0) {
            ++m_tones;
        }
        return m_inner.Beep(frequency, duration);
    }
    std::size_t Tones() const { return m_tones.load(); }

private:
    IToneSink& m_inner;
    std::atomic<std::size_t> m_tones{0};
};

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto until = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// The generator sweeping into a WAV file in a folder of the test's own.
class GeneratorWavTest : public testing::Test {
protected:
    void SetUp() override {
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        m_path = (std::filesystem::temp_directory_path() /
                  ("veltrane-generator-" + std::to_string(getpid()) + "-" + name + ".wav"))
                     .string();
        std::string error;
        m_sink = OpenToneSink({AudioChoice::Kind::Wav, m_path}, error);
        ASSERT_TRUE(m_sink) << error;
        m_counting = std::make_unique<CountingSink>(*m_sink);
        m_generator = std::make_unique<CToneGenerator>(*m_counting, m_reporter);
    }
    void TearDown() override { std::filesystem::remove(m_path); }

    void Sweep(int lower, int upper, int delay, int step) {
        ASSERT_TRUE(m_generator->ValidateAndSet(lower, upper, delay, step));
        m_generator->StartSweep();
    }
    // Stops the sweep, closes the file and reads it.
    Recording Finish() {
        m_generator.reset();
        m_sink.reset();
        return ReadWav(m_path);
    }

    std::string m_path;
    RecordingReporter m_reporter;
    std::unique_ptr<IToneSink> m_sink;
    std::unique_ptr<CountingSink> m_counting;
    std::unique_ptr<CToneGenerator> m_generator;
};

// Stop cuts at once, whether the worker sits inside a ten-second tone or is a second of short
// tones ahead of what is heard: what was queued is dropped, not played out. The bound on the
// time is loose on purpose (sanitizer builds on a busy machine); the benchmark sweep_quality
// measures the figure itself.
struct StopCase {
    const char* what;
    int delay;
};

class StopCutsTest : public GeneratorWavTest, public testing::WithParamInterface<StopCase> {};

TEST_P(StopCutsTest, AtOnceAndDropsWhatWasQueued) {
    auto started = std::chrono::steady_clock::now();
    Sweep(16000, 16100, GetParam().delay, 10);
    ASSERT_TRUE(WaitUntil([&] { return m_counting->Tones() > 0; }, 10s));
    std::this_thread::sleep_for(300ms);
    auto asked = std::chrono::steady_clock::now();
    m_generator->Stop();
    auto returned = std::chrono::steady_clock::now();
    EXPECT_LT(returned - asked, 1000ms);
    Recording recording = Finish();

    // No more than played until Stop returned, and its fall.
    auto heard = std::chrono::duration_cast<std::chrono::microseconds>(returned - started);
    std::size_t ramp = ToneRenderer(48000).RampFrames();
    EXPECT_GT(recording.samples.size(), 48000u / 5);
    EXPECT_LE(recording.samples.size(),
              static_cast<std::size_t>(heard.count()) * 48 / 1000 + ramp + 48);
    ASSERT_FALSE(recording.samples.empty());
    EXPECT_LE(std::abs(recording.samples.back()), 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, StopCutsTest,
                         testing::Values(StopCase{"ten_second_tone", 10000},
                                         StopCase{"one_ms_tones", 1}),
                         [](const testing::TestParamInfo<StopCase>& info) {
                             return std::string(info.param.what);
                         });

// A delay of 0 runs through the frequencies a pause apart, in silence: the file gets no
// sample, and Stop ends it at once.
TEST_F(GeneratorWavTest, AZeroDelaySweepRestsSoundsNothingAndStopsAtOnce) {
    auto started = std::chrono::steady_clock::now();
    Sweep(16000, 16100, 0, 10);
    ASSERT_TRUE(WaitUntil([&] { return m_counting->Tones() >= 11; }, 10s));
    EXPECT_GE(std::chrono::steady_clock::now() - started, 10 * CToneGenerator::kZeroTonePause);
    auto asked = std::chrono::steady_clock::now();
    m_generator->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 1000ms);
    Recording recording = Finish();
    EXPECT_EQ(recording.sampleRate, 48000u);
    EXPECT_TRUE(recording.samples.empty());
}

// While the sweep plays, a reader of the file through its header (a player, or what is left
// after a kill) always finds a header that describes no more than the file holds, and finds it
// following the sound, about a second behind.
TEST_F(GeneratorWavTest, TheFileIsReadableThroughItsHeaderWhileTheSweepPlays) {
    Sweep(16000, 20000, 50, 10);
    auto started = std::chrono::steady_clock::now();
    std::size_t described = 0;
    bool consistent = true;
    bool following = true;
    ASSERT_TRUE(WaitUntil(
        [&] {
            std::vector<unsigned char> bytes = ReadBytes(m_path);
            if (bytes.size() < 44) {
                return false;
            }
            std::size_t header = LE(bytes, 40, 4) / 2;
            consistent = consistent && 44 + 2 * header <= bytes.size() &&
                         LE(bytes, 4, 4) == LE(bytes, 40, 4) + 36;
            auto elapsed = std::chrono::steady_clock::now() - started;
            // The header was rewritten at the feeder's last wake, about a second ago at most,
            // with what had played by then: two seconds is ample under load.
            std::size_t due = static_cast<std::size_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() * 48);
            following = following && (due < 48000 * 2 || header + 48000 * 2 >= due);
            described = header;
            return header >= 48000 * 2;
        },
        20s));
    EXPECT_TRUE(consistent);
    EXPECT_TRUE(following);
    Recording recording = Finish();
    EXPECT_GE(recording.samples.size(), described);
}

} // namespace
