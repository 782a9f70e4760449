#pragma once

#include "kestrune/sweep_controller.h"
#include "platform/registry/registry.h"
#include "settings/registry_access.h"
#include "settings/settings_keys.h"
#include "tests/kestrune/test_sweep_form.h"
#include "tests/platform/registry/scratch_config.h"
#include "tests/settings/collecting_reporter.h"
#include "tests/tone/recording_sink.h"
#include "tone/sweep_settings.h"
#include "tone/tone_generator.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

// Everything a controller works with, real but for the window: a scratch store, the tone
// generator over a recording sink, and the test form. A pattern sounds kSettled tones and then
// holds its tone until it is cut, so "what plays" can be read from the sink at leisure.
struct ControllerRig {
    static constexpr std::size_t kSettled = 4;
    using Call = RecordingSink::Call;

    ScratchConfig scratch;
    CollectingReporter messages;
    RecordingSink sink{kSettled - 1};
    CToneGenerator generator{sink, messages};
    TestSweepForm form{messages};
    CSweepController controller{form, generator, messages};

    // The tones of a pattern that has settled since the sink was last cleared.
    std::vector<Call> SettledTones() {
        EXPECT_TRUE(sink.WaitForTones(kSettled));
        return sink.Tones();
    }

    // Gives a worker that should not have started the time to show itself.
    std::vector<Call> CallsAfterAPause() {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return sink.Calls();
    }

    SweepSettings Stored() {
        SweepSettings stored;
        int* numbers[] = {&stored.frequency1, &stored.frequency2, &stored.delay, &stored.step};
        const char* names[] = {kFrequency1Value, kFrequency2Value, kDelayValue, kStepValue};
        for (int i = 0; i < 4; ++i) {
            std::string text = "-1";
            ReadRegistryString(HKEY_LOCAL_MACHINE, kSettingsKey, names[i], text);
            *numbers[i] = std::stoi(text);
        }
        return stored;
    }
};

inline bool IsSilence(const RecordingSink::Call& call) {
    return call.frequency == 0 && call.duration == 0;
}

// Silence requests and nothing else: what stopping sends, one or more depending on whether a
// worker had to be cut.
inline bool OnlySilence(const std::vector<RecordingSink::Call>& calls) {
    return !calls.empty() && std::all_of(calls.begin(), calls.end(), IsSilence);
}

// The first tones of a sweep over these numbers.
inline std::vector<RecordingSink::Call> SweepStart(SweepSettings numbers) {
    std::vector<RecordingSink::Call> tones;
    for (int i = 0; i < static_cast<int>(ControllerRig::kSettled); ++i) {
        unsigned frequency = static_cast<unsigned>(numbers.frequency1 + i * numbers.step);
        tones.push_back({frequency, static_cast<unsigned>(numbers.delay), 0});
    }
    return tones;
}

// Frequencies and durations only: where a tone lies on the sink's clock does not matter here.
inline std::vector<std::pair<unsigned, unsigned>>
Heard(const std::vector<RecordingSink::Call>& calls) {
    std::vector<std::pair<unsigned, unsigned>> heard;
    for (const auto& call : calls) {
        heard.emplace_back(call.frequency, call.duration);
    }
    return heard;
}
