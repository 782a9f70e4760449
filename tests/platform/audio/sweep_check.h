#pragma once

#include "platform/audio/tone_renderer.h"
#include "platform/audio/tone_sink.h"
#include "tests/platform/audio/sound_analysis.h"

#include <gtest/gtest.h>
#include <vector>

struct TestTone {
    unsigned frequency;
    unsigned duration; // ms
};

// A short sweep in steps like the real one's, some odd, a tone the rate cannot carry (silence
// at both 48000 and 96000 Hz) and a start after it.
inline const std::vector<TestTone> kTestSweep = {{16000, 60}, {16010, 60}, {16017, 40}, {16027, 50},
                                                 {50000, 40}, {19990, 50}, {20000, 30}};

inline void PlayTestSweep(IToneSink& sink) {
    for (const TestTone& tone : kTestSweep) {
        EXPECT_EQ(sink.Beep(tone.frequency, tone.duration), tone.frequency < 24000);
    }
}

// Checks a recording of kTestSweep, from its first sample, at the given rate: every tone's
// length to the sample, its frequency, its level, silence where the rate cannot carry a tone,
// and no click at any boundary, start or stop.
inline void CheckTestSweep(const std::vector<std::int16_t>& s, unsigned rate) {
    const ToneRenderer renderer(rate);
    const std::size_t ramp = renderer.RampFrames();
    const double level = ToneRenderer::kLevel * 32767;
    std::size_t begin = 0;
    bool soundingBefore = false;
    std::vector<std::size_t> boundaries, startsAndStops;
    for (const TestTone& tone : kTestSweep) {
        std::size_t end = begin + renderer.FramesFor(tone.duration);
        ASSERT_LE(end, s.size());
        SCOPED_TRACE(testing::Message() << tone.frequency << " Hz at sample " << begin);
        if (renderer.IsAudible(tone.frequency)) {
            // After silence the tone rises over its first samples; after a tone it goes on
            // from its very first sample, and nothing of another frequency is in it.
            std::size_t steady = soundingBefore ? begin : begin + ramp;
            SineFit fit = FitSine(s, steady, end, tone.frequency, rate);
            EXPECT_NEAR(fit.amplitude, level, 2.0);
            EXPECT_LE(fit.largestError, 2.0);
            EXPECT_NEAR(MeasureFrequency(s, steady, end, tone.frequency, rate), tone.frequency,
                        1.0);
            (soundingBefore ? boundaries : startsAndStops).push_back(begin);
            if (!soundingBefore) {
                EXPECT_EQ(s[begin], 0);
            }
            soundingBefore = true;
        } else {
            // The tone before falls away over the ramp, then nothing.
            for (std::size_t n = begin + ramp; n < end; ++n) {
                ASSERT_EQ(s[n], 0) << "sample " << n;
            }
            startsAndStops.push_back(begin + ramp / 2);
            soundingBefore = false;
        }
        begin = end;
    }
    // The last tone falls away after its end, and the recording ends there.
    EXPECT_EQ(s.size(), begin + ramp);
    startsAndStops.push_back(begin + ramp / 2);
    for (std::size_t at : boundaries) {
        EXPECT_LE(LowBandDb(s, at, 15000, rate), -60) << "tone boundary at sample " << at;
    }
    for (std::size_t at : startsAndStops) {
        EXPECT_LE(LowBandDb(s, at, 15000, rate), -60) << "start or stop at sample " << at;
    }
}
