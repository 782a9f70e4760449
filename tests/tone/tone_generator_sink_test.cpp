#include "platform/audio/audio_choice.h"
#include "platform/audio/tone_sink_factory.h"
#include "tests/platform/audio/sound_analysis.h"
#include "tests/tone/recording_reporter.h"
#include "tone/tone_generator.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

// Stop during a 10-second tone returns at once and leaves no more sound than was heard before
// it. The bound is loose on purpose (sanitizer builds on a busy machine); the benchmark
// sweep_quality measures the figure itself.
TEST(ToneGeneratorSinkTest, StopCutsATenSecondToneAtOnce) {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("veltrane-stop-" + std::to_string(getpid()) + ".wav"))
                           .string();
    std::string error;
    auto sink = OpenToneSink({AudioChoice::Kind::Wav, path}, error);
    ASSERT_TRUE(sink) << error;
    RecordingReporter reporter;
    {
        CToneGenerator generator(*sink, reporter);
        int lower = 16000, upper = 16000, delay = 10000, step = 10;
        ASSERT_TRUE(generator.ValidateAndSet(lower, upper, delay, step));
        generator.StartSweep();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        auto asked = std::chrono::steady_clock::now();
        generator.Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(1000));
    }
    sink.reset();
    Recording recording = ReadWav(path);
    std::filesystem::remove(path);
    EXPECT_GT(recording.samples.size(), 48000u / 5);
    EXPECT_LT(recording.samples.size(), 48000u * 3 / 2);
}

} // namespace
