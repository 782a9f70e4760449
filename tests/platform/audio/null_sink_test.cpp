#include "platform/audio/null_tone_sink.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Nothing sounds, but time passes as on a device: a run of short tones lasts as long as they
// do, less the little they may run ahead; a tone that cannot run ahead takes its whole time.
TEST(NullToneSinkTest, TonesTakeTheirTimeLessALittleRunAhead) {
    struct Case {
        unsigned duration; // ms
        int tones;
    };
    for (Case c : {Case{1, 200}, Case{30, 4}}) {
        SCOPED_TRACE(testing::Message() << c.tones << " tones of " << c.duration << " ms");
        NullToneSink sink;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < c.tones; ++i) {
            EXPECT_TRUE(sink.Beep(16000, c.duration));
        }
        auto total = std::chrono::milliseconds(c.duration * c.tones);
        EXPECT_GE(std::chrono::steady_clock::now() - start,
                  total > NullToneSink::kAheadLimit ? total - NullToneSink::kAheadLimit : 0ms);
    }
}

// The silence request ends a tone another thread sits out, and the next tone starts from now.
TEST(NullToneSinkTest, TheSilenceRequestCutsALongToneAtOnce) {
    NullToneSink sink;
    std::thread player([&] { sink.Beep(16000, 10000); });
    std::this_thread::sleep_for(50ms);
    auto asked = std::chrono::steady_clock::now();
    sink.Beep(0, 0);
    player.join();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 1000ms);
    auto start = std::chrono::steady_clock::now();
    sink.Beep(16000, 60);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 60ms);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5000ms);
}

} // namespace
