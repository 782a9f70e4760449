#include "platform/audio/audio_choice.h"
#include "platform/audio/tone_sink_factory.h"
#include "tests/platform/audio/sound_analysis.h"
#include "tests/platform/audio/sweep_check.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The ALSA sink through a real ALSA PCM: the file plugin over the null plugin, defined in a
// test-only configuration, records the exact bytes the sink hands to ALSA.
TEST(AlsaSinkTest, HandsAlsaEachToneExactlyAndWithoutClicks) {
    setenv("ALSA_CONFIG_PATH", VELTRANE_TEST_ASOUND_CONF, 1);
    std::filesystem::path raw = std::filesystem::temp_directory_path() /
                                ("veltrane-alsa-" + std::to_string(getpid()) + ".raw");
    std::string error;
    auto sink =
        OpenToneSink({AudioChoice::Kind::Alsa, "veltrane_record:FILE=" + raw.string()}, error);
    ASSERT_TRUE(sink) << error;
    PlayTestSweep(*sink);
    sink.reset();

    std::vector<unsigned char> bytes = ReadBytes(raw.string());
    std::filesystem::remove(raw);
    ASSERT_EQ(bytes.size() % 2, 0u);
    // The null device takes any rate, so the sink's preferred 96000 Hz is what it opened.
    CheckTestSweep(SamplesOf(bytes, 0, bytes.size() / 2), 96000);
}

} // namespace
