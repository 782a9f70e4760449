#include "platform/audio/audio_choice.h"
#include "platform/audio/tone_renderer.h"
#include "platform/audio/tone_sink_factory.h"
#include "tests/platform/audio/sound_analysis.h"
#include "tests/platform/audio/sweep_check.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

class WavSinkTest : public testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("veltrane-wav-" + std::to_string(getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
        m_path = (m_dir / "out.wav").string();
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::unique_ptr<IToneSink> OpenWav() {
        std::string error;
        auto sink = OpenToneSink({AudioChoice::Kind::Wav, m_path}, error);
        EXPECT_TRUE(sink) << error;
        return sink;
    }

    std::filesystem::path m_dir;
    std::string m_path;
};

// What a player would make of the file now: a header that describes no more than the file
// holds (a killed process leaves it so).
bool PlayableNow(const std::string& path) {
    std::vector<unsigned char> bytes = ReadBytes(path);
    return bytes.size() >= 44 && LE(bytes, 0, 4) == 0x46464952 && LE(bytes, 36, 4) == 0x61746164 &&
           LE(bytes, 4, 4) <= bytes.size() - 8 && 44 + LE(bytes, 40, 4) <= bytes.size() &&
           LE(bytes, 4, 4) == LE(bytes, 40, 4) + 36 && LE(bytes, 24, 4) == 48000;
}

TEST_F(WavSinkTest, RecordsEachToneExactlyAndWithoutClicks) {
    auto sink = OpenWav();
    ASSERT_TRUE(sink);
    for (const TestTone& tone : kTestSweep) {
        sink->Beep(tone.frequency, tone.duration);
        EXPECT_TRUE(PlayableNow(m_path));
    }
    sink.reset();

    Recording recording = ReadWav(m_path);
    ASSERT_EQ(recording.sampleRate, 48000u);
    CheckTestSweep(recording.samples, recording.sampleRate);
}

TEST_F(WavSinkTest, SilenceRequestCutsALongToneAtOnceAndWithoutAClick) {
    auto sink = OpenWav();
    ASSERT_TRUE(sink);
    std::thread player([&] { sink->Beep(16000, 10000); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto asked = std::chrono::steady_clock::now();
    sink->Beep(0, 0);
    player.join();
    auto returned = std::chrono::steady_clock::now();
    // Loose: the figure itself (well under 10 ms) is the benchmark's; this only catches a
    // tone that plays on.
    EXPECT_LT(returned - asked, std::chrono::milliseconds(1000));
    sink.reset();

    Recording recording = ReadWav(m_path);
    const std::vector<std::int16_t>& s = recording.samples;
    std::size_t ramp = ToneRenderer(48000).RampFrames();
    ASSERT_GT(s.size(), 48000u * 250 / 1000);
    EXPECT_LT(s.size(), 48000u * 2);
    // The wave continues from where it was heard into the fall: no jump, no click.
    std::size_t cut = s.size() - ramp;
    EXPECT_LE(FitSine(s, cut - 2000, cut, 16000, 48000).largestError, 2.0);
    EXPECT_LE(LowBandDb(s, cut + ramp / 2, 15000, 48000), -60);
    EXPECT_LE(std::abs(s.back()), 5);
}

// A fast sweep from its very first tone: tones that take turns between two frequencies, each a
// whole number of cycles long, so a sine fit tells every tone apart. Each must sit exactly at
// its place at full level: a tone that arrived late and let the sound fall away in between
// would add a fall and a rise and push everything after it out of place.
struct FastCase {
    const char* what;
    unsigned duration; // ms
    std::size_t tones;
};

class FastSweepTest : public WavSinkTest, public testing::WithParamInterface<FastCase> {};

TEST_P(FastSweepTest, EveryToneIsInPlaceFromTheFirstAndNothingFadesBeforeTheEnd) {
    const FastCase& c = GetParam();
    auto sink = OpenWav();
    ASSERT_TRUE(sink);
    auto frequencyOf = [](std::size_t tone) { return tone % 2 == 0 ? 12000u : 16000u; };
    for (std::size_t k = 0; k < c.tones; ++k) {
        sink->Beep(frequencyOf(k), c.duration);
    }
    sink.reset();

    Recording recording = ReadWav(m_path);
    const std::vector<std::int16_t>& s = recording.samples;
    const std::size_t ramp = ToneRenderer(48000).RampFrames();
    const std::size_t frames = 48 * c.duration;
    ASSERT_EQ(s.size(), c.tones * frames + ramp);
    for (std::size_t k = 0; k < c.tones; ++k) {
        // The sound rises over the first tones' samples, then holds its level.
        std::size_t begin = std::max(k * frames, ramp), end = (k + 1) * frames;
        if (begin + 8 > end) {
            continue;
        }
        SineFit fit = FitSine(s, begin, end, frequencyOf(k), 48000);
        ASSERT_NEAR(fit.amplitude, ToneRenderer::kLevel * 32767, 2.0) << "tone " << k;
        ASSERT_LE(fit.largestError, 2.0) << "tone " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FastSweepTest,
                         testing::Values(FastCase{"one_ms", 1, 600}, FastCase{"ten_ms", 10, 60}),
                         [](const testing::TestParamInfo<FastCase>& info) {
                             return std::string(info.param.what);
                         });

TEST_F(WavSinkTest, ZeroFrequencyOrDurationSoundsNothing) {
    auto sink = OpenWav();
    ASSERT_TRUE(sink);
    EXPECT_TRUE(sink->Beep(0, 30));
    EXPECT_TRUE(sink->Beep(16000, 0));
    sink.reset();
    Recording recording = ReadWav(m_path);
    ASSERT_EQ(recording.samples.size(), 48000u * 30 / 1000);
    EXPECT_TRUE(std::all_of(recording.samples.begin(), recording.samples.end(),
                            [](std::int16_t x) { return x == 0; }));
}

} // namespace
