/*
 * Checks how a text value becomes an audio choice, and how that choice becomes a sink. The
 * parameterised cases call the parser directly. The fixture's tests go through the VELTRANE_AUDIO
 * environment variable, which is process-wide state, so they set it first and the fixture removes
 * it afterwards. A bad value is expected to cost one line in the error stream, not a missing sink.
 */
#include "platform/audio/audio_choice.h"
#include "platform/audio/tone_sink_factory.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using Kind = AudioChoice::Kind;

struct ParseCase {
    const char* value;
    bool understood;
    AudioChoice choice;
};

class ParseAudioChoiceTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseAudioChoiceTest, TakesTheDocumentedForms) {
    const ParseCase& c = GetParam();
    std::optional<AudioChoice> choice = ParseAudioChoice(c.value);
    ASSERT_EQ(choice.has_value(), c.understood);
    if (c.understood) {
        EXPECT_EQ(*choice, c.choice);
        // Describing a choice and parsing the description must lead back to the same choice, so
        // the two functions have to change together.
        EXPECT_EQ(ParseAudioChoice(DescribeAudioChoice(*choice)), choice);
    }
}

// Only the first colon separates: "alsa:hw:1,0" keeps "hw:1,0" as its device. An empty part after
// the prefix is refused, and so is "Default", because case matters.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseAudioChoiceTest,
    testing::Values(ParseCase{"default", true, {Kind::Alsa, "default"}},
                    ParseCase{"alsa:hw:1,0", true, {Kind::Alsa, "hw:1,0"}},
                    ParseCase{"wav:/tmp/a b.wav", true, {Kind::Wav, "/tmp/a b.wav"}},
                    ParseCase{"speaker", true, {Kind::Speaker, ""}},
                    ParseCase{"null", true, {Kind::Null, ""}}, ParseCase{"alsa:", false, {}},
                    ParseCase{"wav:", false, {}}, ParseCase{"pulse", false, {}},
                    ParseCase{"Default", false, {}}));

class EnvironmentTest : public testing::Test {
protected:
    // Runs after a failed assertion too, so a value can't leak into the next test.
    void TearDown() override { unsetenv("VELTRANE_AUDIO"); }
};

TEST_F(EnvironmentTest, UnknownValueIsOneLineListingTheFormsThenTheDefault) {
    setenv("VELTRANE_AUDIO", "loud", 1);
    std::ostringstream errors;
    EXPECT_EQ(AudioChoiceFromEnvironment(errors), AudioChoice{});
    std::string text = errors.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    for (const char* form :
         {"VELTRANE_AUDIO", "loud", "default", "alsa:DEVICE", "wav:PATH", "speaker", "null"}) {
        EXPECT_NE(text.find(form), std::string::npos) << form;
    }
}

// A device that cannot be opened is said once, and the sink that stands in keeps real time.
TEST_F(EnvironmentTest, OutputThatCannotOpenIsSaidOnceAndKeepsTime) {
    for (const char* value : {"wav:/nonexistent-dir/x.wav", "alsa:no_such_device_here"}) {
        setenv("VELTRANE_AUDIO", value, 1);
        std::ostringstream errors;
        auto sink = CreateToneSink(errors);
        ASSERT_TRUE(sink);
        std::string text = errors.str();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_NE(text.find("VELTRANE_AUDIO"), std::string::npos) << text;
        auto start = std::chrono::steady_clock::now();
        sink->Beep(16000, 60);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
    }
}

} // namespace
