#include "platform/base/resource.h"
#include "platform/base/resource_table.h"
#include "tests/tone/recording_reporter.h"
#include "tests/tone/recording_sink.h"
#include "tone/tone_generator.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using Call = RecordingSink::Call;

struct Numbers {
    int frequency1, frequency2, delay, step;
};

// Sets the numbers through the generator's own check, as the controller does.
void SetNumbers(CToneGenerator& generator, Numbers numbers) {
    ASSERT_TRUE(generator.ValidateAndSet(numbers.frequency1, numbers.frequency2, numbers.delay,
                                         numbers.step));
}

std::vector<unsigned> FrequenciesOf(const std::vector<Call>& calls) {
    std::vector<unsigned> frequencies;
    for (const Call& call : calls) {
        frequencies.push_back(call.frequency);
    }
    return frequencies;
}

bool IsSilenceRequest(const Call& call) {
    return call.frequency == 0 && call.duration == 0;
}

// A worker that ends by itself leaves the sink only the silence requests of the start and the
// stop. A busy machine may start the worker late enough that Stop still finds it running and
// cuts it with a further silence request; that is the stop working, not a sound.
void ExpectOnlyStartAndStopSilence(const std::vector<Call>& calls) {
    EXPECT_GE(calls.size(), 2u);
    for (const Call& call : calls) {
        EXPECT_TRUE(IsSilenceRequest(call)) << call.frequency << " Hz for " << call.duration;
    }
}

// Gives a worker that should end by itself time to do the wrong thing instead.
void LetWorkerRun() {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// ---------------------------------------------------------------------------------------------
// The range check

struct CheckCase {
    const char* what;
    Numbers typed;
    const char* message; // null when the numbers are accepted
    Numbers afterwards;  // the caller's variables after the call
};

class ValidateAndSetTest : public testing::TestWithParam<CheckCase> {};

TEST_P(ValidateAndSetTest, ChecksInOrderAndReportsOnlyTheFirstBadNumber) {
    const CheckCase& c = GetParam();
    RecordingSink sink;
    RecordingReporter reporter;
    CToneGenerator generator(sink, reporter);
    Numbers n = c.typed;
    bool accepted = generator.ValidateAndSet(n.frequency1, n.frequency2, n.delay, n.step);

    EXPECT_EQ(accepted, c.message == nullptr);
    if (c.message == nullptr) {
        EXPECT_TRUE(reporter.Texts().empty());
    } else {
        EXPECT_EQ(reporter.Texts(), std::vector<std::string>{c.message});
    }
    EXPECT_EQ(n.frequency1, c.afterwards.frequency1);
    EXPECT_EQ(n.frequency2, c.afterwards.frequency2);
    EXPECT_EQ(n.delay, c.afterwards.delay);
    EXPECT_EQ(n.step, c.afterwards.step);
}

constexpr const char* kFrequencyText = "Frequency must range from 0 to 32767";
constexpr const char* kDelayText = "Delay must range from 0 to 32767";
constexpr const char* kStepText = "Step must range from 0 to 32767";

INSTANTIATE_TEST_SUITE_P(
    Cases, ValidateAndSetTest,
    testing::Values(
        CheckCase{"defaults", {16000, 20000, 500, 10}, nullptr, {16000, 20000, 500, 10}},
        CheckCase{"swapped", {20000, 16000, 500, 10}, nullptr, {16000, 20000, 500, 10}},
        CheckCase{"equal", {18000, 18000, 500, 10}, nullptr, {18000, 18000, 500, 10}},
        CheckCase{"zeros", {0, 0, 0, 0}, nullptr, {0, 0, 0, 0}},
        CheckCase{"limits", {32767, 32767, 32767, 32767}, nullptr, {32767, 32767, 32767, 32767}},
        CheckCase{"negative", {-1, 20000, 500, 10}, kFrequencyText, {-1, 20000, 500, 10}},
        CheckCase{"too high", {32768, 20000, 500, 10}, kFrequencyText, {32768, 20000, 500, 10}},
        CheckCase{"upper", {16000, 32768, 500, 10}, kFrequencyText, {16000, 32768, 500, 10}},
        CheckCase{"delay", {16000, 20000, 40000, 10}, kDelayText, {16000, 20000, 40000, 10}},
        CheckCase{"step", {16000, 20000, 500, 32768}, kStepText, {16000, 20000, 500, 32768}},
        CheckCase{"all bad", {-1, -1, -1, -1}, kFrequencyText, {-1, -1, -1, -1}},
        // The swap comes only after every number passed: a bad delay leaves both in place.
        CheckCase{"swap then bad", {20000, 16000, -5, 10}, kDelayText, {20000, 16000, -5, 10}}),
    [](const testing::TestParamInfo<CheckCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name) {
            if (ch == ' ') {
                ch = '_';
            }
        }
        return name;
    });

TEST(ToneGeneratorTest, RefusedNumbersLeaveTheSweepAsItWas) {
    RecordingSink sink(3);
    RecordingReporter reporter;
    CToneGenerator generator(sink, reporter);
    SetNumbers(generator, {1000, 1020, 100, 10});
    int f1 = 5000, f2 = 6000, delay = 40000, step = 10;
    EXPECT_FALSE(generator.ValidateAndSet(f1, f2, delay, step));

    generator.StartSweep();
    ASSERT_TRUE(sink.WaitForTones(4));
    generator.Stop();
    std::vector<Call> tones = sink.Tones();
    tones.resize(4);
    EXPECT_EQ(tones, (std::vector<Call>{
                         {1000, 100, 0}, {1010, 100, 100}, {1020, 100, 200}, {1000, 100, 300}}));
}

// ---------------------------------------------------------------------------------------------
// The sweep loop

struct SweepCase {
    const char* what;
    Numbers numbers;
    std::vector<unsigned> firstFrequencies;
};

class SweepTest : public testing::TestWithParam<SweepCase> {};

TEST_P(SweepTest, SoundsTheFrequenciesInOrderAndWraps) {
    const SweepCase& c = GetParam();
    RecordingSink sink(c.firstFrequencies.size());
    RecordingReporter reporter;
    CToneGenerator generator(sink, reporter);
    SetNumbers(generator, c.numbers);
    generator.StartSweep();
    ASSERT_TRUE(sink.WaitForTones(c.firstFrequencies.size()));
    generator.Stop();

    std::vector<Call> tones = sink.Tones();
    ASSERT_GE(tones.size(), c.firstFrequencies.size());
    tones.resize(c.firstFrequencies.size());
    EXPECT_EQ(FrequenciesOf(tones), c.firstFrequencies);
    for (std::size_t i = 0; i < tones.size(); ++i) {
        EXPECT_EQ(tones[i].duration, static_cast<unsigned>(c.numbers.delay));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SweepTest,
    testing::Values(SweepCase{"equal_frequencies", {1500, 1500, 20, 10}, {1500, 1500, 1500}},
                    SweepCase{"step_beyond_range", {1000, 1050, 20, 100}, {1000, 1000, 1000}},
                    SweepCase{"upper_missed", {1000, 1025, 20, 10}, {1000, 1010, 1020, 1000}},
                    SweepCase{"upper_hit", {1000, 1020, 20, 10}, {1000, 1010, 1020, 1000}},
                    SweepCase{"zero_delay", {1000, 1010, 0, 5}, {1000, 1005, 1010, 1000, 1005}},
                    SweepCase{"swapped_runs_up", {1020, 1000, 20, 10}, {1000, 1010, 1020}}),
    [](const testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.what); });

TEST(ToneGeneratorTest, DefaultSweepIsFourHundredOneTonesThenStartsOver) {
    RecordingSink sink(402);
    RecordingReporter reporter;
    CToneGenerator generator(sink, reporter);
    SetNumbers(generator, {16000, 20000, 500, 10});
    generator.StartSweep();
    ASSERT_TRUE(sink.WaitForTones(402));
    generator.Stop();

    std::vector<Call> tones = sink.Tones();
    ASSERT_GE(tones.size(), 402u);
    for (unsigned i = 0; i < 401; ++i) {
        ASSERT_EQ(tones[i], (Call{16000 + 10 * i, 500, 500ull * i})) << "tone " << i;
    }
    // One cycle lasts 200.5 seconds and the next begins at the lower frequency.
    EXPECT_EQ(tones[401], (Call{16000, 500, 200500}));
}

struct EndCase {
    const char* what;
    Numbers numbers;
};

class SweepEndsAtOnceTest : public testing::TestWithParam<EndCase> {};

TEST_P(SweepEndsAtOnceTest, WithoutASound) {
    RecordingSink sink(0);
    RecordingReporter reporter;
    CToneGenerator generator(sink, reporter);
    SetNumbers(generator, GetParam().numbers);
    generator.StartSweep();
    LetWorkerRun();
    EXPECT_TRUE(sink.Tones().empty());
    // Stopping a worker that ended by itself is harmless: just the silence request (after the
    // one StartSweep sent).
    generator.Stop();
    ExpectOnlyStartAndStopSilence(sink.Calls());
}

INSTANTIATE_TEST_SUITE_P(Cases, SweepEndsAtOnceTest,
                         testing::Values(EndCase{"lower_zero", {0, 1000, 100, 10}},
                                         EndCase{"both_zero", {0, 0, 100, 10}},
                                         EndCase{"step_zero", {1000, 2000, 100, 0}},
                                         EndCase{"nothing_set", {0, 0, 0, 0}}),
                         [](const testing::TestParamInfo<EndCase>& info) {
                             return std::string(info.param.what);
                         });

// ---------------------------------------------------------------------------------------------
// The melody loop, with tunes of the test's own registered beside the program's

const BYTE kLongTune[] = {
#define VELTRANE_PAIR(i) BYTE(100 + (i)), 0, 1, 0
#define VELTRANE_TEN(i)                                                                            \
    VELTRANE_PAIR(i), VELTRANE_PAIR(i + 1), VELTRANE_PAIR(i + 2), VELTRANE_PAIR(i + 3),            \
        VELTRANE_PAIR(i + 4), VELTRANE_PAIR(i + 5), VELTRANE_PAIR(i + 6), VELTRANE_PAIR(i + 7),    \
        VELTRANE_PAIR(i + 8), VELTRANE_PAIR(i + 9)
#define VELTRANE_HUNDRED(i)                                                                        \
    VELTRANE_TEN(i), VELTRANE_TEN(i + 10), VELTRANE_TEN(i + 20), VELTRANE_TEN(i + 30),             \
        VELTRANE_TEN(i + 40), VELTRANE_TEN(i + 50), VELTRANE_TEN(i + 60), VELTRANE_TEN(i + 70),    \
        VELTRANE_TEN(i + 80), VELTRANE_TEN(i + 90)
    // 1300 pairs, 2600 words: frequencies 100, 101, ... (kept to a byte), one unit each.
    VELTRANE_HUNDRED(0), VELTRANE_HUNDRED(0), VELTRANE_HUNDRED(0), VELTRANE_HUNDRED(0),
    VELTRANE_HUNDRED(0), VELTRANE_HUNDRED(0), VELTRANE_HUNDRED(0), VELTRANE_HUNDRED(0),
    VELTRANE_HUNDRED(0), VELTRANE_HUNDRED(0), VELTRANE_HUNDRED(0), VELTRANE_HUNDRED(0),
    VELTRANE_HUNDRED(0)};
#undef VELTRANE_HUNDRED
#undef VELTRANE_TEN
#undef VELTRANE_PAIR

// 440 Hz for 7000 units (70000 ms, kept to 16 bits: 4464), 550 Hz for 20 units, and a last
// frequency 660 whose duration word is missing, then an odd byte that is ignored.
const BYTE kOddTune[] = {0xB8, 0x01, 0x58, 0x1B, 0x26, 0x02, 20, 0, 0x94, 0x02, 0x55};
const BYTE kEmptyTune[] = {0};
// 440 Hz and 550 Hz, both for no time at all.
const BYTE kSilentTune[] = {0xB8, 0x01, 0, 0, 0x26, 0x02, 0, 0};

const ResourceRecord kTestTunes[] = {
    {RT_RCDATA, MAKEINTRESOURCEA(901), kLongTune, sizeof(kLongTune)},
    {RT_RCDATA, MAKEINTRESOURCEA(902), kOddTune, sizeof(kOddTune)},
    {RT_RCDATA, MAKEINTRESOURCEA(903), kEmptyTune, 0},
    {RT_RCDATA, MAKEINTRESOURCEA(904), kOddTune, 1},
    {RT_RCDATA, MAKEINTRESOURCEA(906), kSilentTune, sizeof(kSilentTune)},
};
const ResourceRegistrar kRegisterTestTunes(kTestTunes, std::size(kTestTunes));

TEST(MelodyTest, BuiltInTunePlaysSeventyThreeTonesAndStartsOverOnItsFirstNote) {
    constexpr std::size_t kTones = 73;
    RecordingSink sink(2 * kTones + 1);
    RecordingReporter reporter;
    CToneGenerator generator(sink, reporter);
    generator.LoadMelody(139);
    generator.StartMelody();
    ASSERT_TRUE(sink.WaitForTones(2 * kTones + 1));
    generator.Stop();

    std::vector<Call> tones = sink.Tones();
    ASSERT_GE(tones.size(), 2 * kTones + 1);
    const std::vector<unsigned> opening = {1318, 1174, 1046, 988, 880, 880, 1046, 988, 880, 784};
    const std::vector<unsigned> openingMs = {600, 200, 200, 200, 400, 200, 200, 200, 200, 200};
    for (std::size_t i = 0; i < opening.size(); ++i) {
        EXPECT_EQ(tones[i].frequency, opening[i]);
        EXPECT_EQ(tones[i].duration, openingMs[i]);
    }
    for (std::size_t i = 0; i + 1 < kTones; ++i) {
        EXPECT_GE(tones[i].frequency, 587u);
        EXPECT_LE(tones[i].frequency, 1318u);
        EXPECT_GE(tones[i].duration, 100u);
        EXPECT_LE(tones[i].duration, 1600u);
    }
    EXPECT_EQ(tones[kTones - 1].frequency, 20000u);
    EXPECT_EQ(tones[kTones - 1].duration, 0u);
    for (std::size_t i = 0; i < kTones; ++i) {
        EXPECT_EQ(tones[kTones + i].frequency, tones[i].frequency);
        EXPECT_EQ(tones[kTones + i].duration, tones[i].duration);
    }
    EXPECT_EQ(tones[2 * kTones].frequency, 1318u);
    EXPECT_EQ(tones[2 * kTones].duration, 600u);
}

TEST(MelodyTest, PlaysOnlyTheFirstTwentyFiveHundredWords) {
    RecordingSink sink(1251);
    RecordingReporter reporter;
    CToneGenerator generator(sink, reporter);
    generator.LoadMelody(901);
    generator.StartMelody();
    ASSERT_TRUE(sink.WaitForTones(1251));
    generator.Stop();

    std::vector<Call> tones = sink.Tones();
    ASSERT_GE(tones.size(), 1251u);
    for (unsigned i = 0; i < 1250; ++i) {
        ASSERT_EQ(tones[i].frequency, 100u + i % 100) << "tone " << i;
        ASSERT_EQ(tones[i].duration, 10u) << "tone " << i;
    }
    // Pair 1250 onwards would be tone 1250; the tune starts over instead.
    EXPECT_EQ(tones[1250].frequency, 100u);
    EXPECT_EQ(tones[1250].startMs, 12500u);
}

TEST(MelodyTest, OddWordCountGivesTheLastFrequencyNoDuration) {
    RecordingSink sink(4);
    RecordingReporter reporter;
    CToneGenerator generator(sink, reporter);
    // The id is taken modulo 65536.
    generator.LoadMelody(65536 + 902);
    generator.StartMelody();
    ASSERT_TRUE(sink.WaitForTones(4));
    generator.Stop();

    std::vector<Call> tones = sink.Tones();
    tones.resize(4);
    EXPECT_EQ(tones, (std::vector<Call>{
                         {440, 4464, 0}, {550, 200, 4464}, {660, 0, 4664}, {440, 4464, 4664}}));
}

class MelodyEndsAtOnceTest : public testing::TestWithParam<unsigned> {};

TEST_P(MelodyEndsAtOnceTest, WithoutASound) {
    RecordingSink sink(0);
    RecordingReporter reporter;
    CToneGenerator generator(sink, reporter);
    generator.LoadMelody(GetParam());
    generator.StartMelody();
    LetWorkerRun();
    generator.Stop();
    ExpectOnlyStartAndStopSilence(sink.Calls());
}

// Missing, empty, and a single byte (no whole word).
INSTANTIATE_TEST_SUITE_P(Cases, MelodyEndsAtOnceTest, testing::Values(905u, 903u, 904u));

TEST(MelodyTest, MelodyLoadedWithoutStartingIsNeverPlayedBeforeStartMelody) {
    RecordingSink sink(0);
    RecordingReporter reporter;
    CToneGenerator generator(sink, reporter);
    generator.LoadMelody(139);
    LetWorkerRun();
    EXPECT_TRUE(sink.Calls().empty());
}

// ---------------------------------------------------------------------------------------------
// Tones of no length: no sink takes time for them, so the loop rests between them instead of
// spinning, and Stop still ends it at once.

struct ZeroLengthCase {
    const char* what;
    void (CToneGenerator::*start)();
    std::size_t tones;           // waited for
    std::vector<unsigned> first; // the first frequencies, all of no length
    int rests;                   // of kZeroTonePause each, before the tone waited for
};

class ZeroLengthTest : public testing::TestWithParam<ZeroLengthCase> {};

TEST_P(ZeroLengthTest, RestsBetweenTonesAndStopsAtOnce) {
    const ZeroLengthCase& c = GetParam();
    RecordingSink sink;
    RecordingReporter reporter;
    CToneGenerator generator(sink, reporter);
    SetNumbers(generator, {1000, 1010, 0, 5});
    generator.LoadMelody(906);
    auto started = std::chrono::steady_clock::now();
    (generator.*c.start)();
    ASSERT_TRUE(sink.WaitForTones(c.tones));
    EXPECT_GE(std::chrono::steady_clock::now() - started, c.rests * CToneGenerator::kZeroTonePause);

    auto asked = std::chrono::steady_clock::now();
    generator.Stop();
    // Loose: only a worker that sat out its rest, or spun on, would miss it.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(500));
    EXPECT_TRUE(IsSilenceRequest(sink.Calls().back()));
    std::vector<Call> tones = sink.Tones();
    ASSERT_GE(tones.size(), c.first.size());
    tones.resize(c.first.size());
    EXPECT_EQ(FrequenciesOf(tones), c.first);
    for (const Call& tone : tones) {
        EXPECT_EQ(tone.duration, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZeroLengthTest,
    testing::Values(
        ZeroLengthCase{
            "sweep_of_zero_delay", &CToneGenerator::StartSweep, 11, {1000, 1005, 1010, 1000}, 10},
        // The rest comes once a pass of the tune has taken no time.
        ZeroLengthCase{
            "tune_of_zero_lengths", &CToneGenerator::StartMelody, 10, {440, 550, 440, 550}, 4}),
    [](const testing::TestParamInfo<ZeroLengthCase>& info) {
        return std::string(info.param.what);
    });

// ---------------------------------------------------------------------------------------------
// Start and stop

TEST(ToneGeneratorTest, StopWhileIdleOnlySendsTheSilenceRequest) {
    RecordingSink sink;
    RecordingReporter reporter;
    CToneGenerator generator(sink, reporter);
    generator.Stop();
    EXPECT_EQ(sink.Calls(), (std::vector<Call>{{0, 0, 0}}));
}

// Each start silences what played before it begins, and starting the same pattern again
// restarts it from its beginning.
TEST(ToneGeneratorTest, EachStartSilencesThePreviousPatternFirst) {
    RecordingSink sink(2);
    RecordingReporter reporter;
    CToneGenerator generator(sink, reporter);
    SetNumbers(generator, {3000, 3100, 50, 10});
    generator.LoadMelody(139);

    struct Step {
        void (CToneGenerator::*start)();
        unsigned firstFrequency;
    };
    const Step steps[] = {{&CToneGenerator::StartMelody, 1318},
                          {&CToneGenerator::StartSweep, 3000},
                          {&CToneGenerator::StartSweep, 3000},
                          {&CToneGenerator::StartMelody, 1318},
                          {&CToneGenerator::StartMelody, 1318}};
    for (const Step& step : steps) {
        sink.Clear();
        (generator.*step.start)();
        ASSERT_TRUE(sink.WaitForTones(3));
        std::vector<Call> calls = sink.Calls();
        std::size_t first = 0;
        while (first < calls.size() && IsSilenceRequest(calls[first])) {
            ++first;
        }
        // Whatever played before was cut (a silence request at least) and nothing of it
        // followed: every tone after the start belongs to the new pattern.
        EXPECT_GE(first, 1u);
        ASSERT_LT(first, calls.size());
        EXPECT_EQ(calls[first].frequency, step.firstFrequency);
    }
    generator.Stop();
}

// The worker of a stopped pattern never reaches the sink again, even when Stop lands while it
// is between looking at its stop flag and starting a tone that would block for ever.
TEST(ToneGeneratorTest, StopAlwaysCutsAndEndsTheWorkerEvenInARace) {
    RecordingSink sink(0);
    sink.SetStartDelay(std::chrono::microseconds(300));
    RecordingReporter reporter;
    CToneGenerator generator(sink, reporter);
    SetNumbers(generator, {500, 600, 10000, 10});
    generator.LoadMelody(139);
    for (int round = 0; round < 300; ++round) {
        std::size_t tonesBefore = sink.Tones().size();
        if (round % 2 == 0) {
            generator.StartSweep();
        } else {
            generator.StartMelody();
        }
        // Stop at different moments: before the worker runs, while its tone gets going, and
        // while the tone sounds.
        if (round % 3 == 0) {
            ASSERT_TRUE(sink.WaitForTones(tonesBefore + 1));
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(100 * (round % 5)));
        }
        generator.Stop();
        std::vector<Call> after = sink.Calls();
        ASSERT_TRUE(IsSilenceRequest(after.back()));
        std::this_thread::yield();
        ASSERT_EQ(sink.Calls().size(), after.size()) << "a call after Stop in round " << round;
    }
}

TEST(ToneGeneratorTest, DestroyingTheGeneratorStopsItsWorker) {
    RecordingSink sink(0);
    RecordingReporter reporter;
    {
        CToneGenerator generator(sink, reporter);
        SetNumbers(generator, {1000, 2000, 10000, 10});
        generator.StartSweep();
        ASSERT_TRUE(sink.WaitForTones(1));
    }
    EXPECT_EQ(sink.Tones(), (std::vector<Call>{{1000, 10000, 0}}));
    EXPECT_TRUE(IsSilenceRequest(sink.Calls().back()));
}

} // namespace
