#include "platform/audio/sound_output.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// What the program's trouble callback received, from whichever thread.
class Told {
public:
    SoundOutput::TroubleListener Listener() {
        return [this](const std::string& text) {
            std::lock_guard lock(m_lock);
            m_texts.push_back(text);
        };
    }
    std::vector<std::string> Texts() {
        std::lock_guard lock(m_lock);
        return m_texts;
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_texts;
};

class ScratchAudio : public testing::Test {
protected:
    ScratchAudio() {
        char pattern[] = "/tmp/veltrane-sound-XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            m_dir = pattern;
        }
        const char* old = std::getenv("VELTRANE_AUDIO");
        m_old = old ? std::optional<std::string>(old) : std::nullopt;
    }
    ~ScratchAudio() override {
        if (m_old) {
            setenv("VELTRANE_AUDIO", m_old->c_str(), 1);
        } else {
            unsetenv("VELTRANE_AUDIO");
        }
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }
    fs::path m_dir;
    std::optional<std::string> m_old;
};

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto until = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Outputs that cannot be opened are told once, in words that name them, and the tones still
// take their time in silence.
TEST_F(ScratchAudio, AnOutputThatCannotBeOpenedIsToldOnceAndTonesKeepTheirTime) {
    struct Case {
        std::string value;
        std::vector<std::string> texts;
    };
    const std::string missing = (m_dir / "no/such/folder/out.wav").string();
    const Case cases[] = {
        {"wav:" + missing,
         {SoundOutput::CannotOpenText({AudioChoice::Kind::Wav, missing},
                                      "No such file or directory")}},
        {"alsa:veltrane_no_such_device", {}},
        {"bogus", {SoundOutput::NotUnderstoodText("bogus")}},
        {"null", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        setenv("VELTRANE_AUDIO", c.value.c_str(), 1);
        Told told;
        std::ostringstream errors;
        SoundOutput output;
        output.Open(errors, told.Listener());
        // A stream may run up to a second ahead of what is heard; beyond that, tones take time.
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 8; ++i) {
            output.Beep(16000, 200);
        }
        EXPECT_GE(std::chrono::steady_clock::now() - start, 500ms);
        output.Beep(0, 0);
        std::vector<std::string> texts = told.Texts();
        if (c.value.starts_with("alsa:")) {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_TRUE(texts[0].starts_with("Cannot play sound through alsa:veltrane_no_such_"
                                             "device ("))
                << texts[0];
            EXPECT_TRUE(texts[0].ends_with("until the device can be opened.")) << texts[0];
        } else if (c.value == "bogus") {
            // Not understood is said, and the default that replaces it may fail as well.
            ASSERT_GE(texts.size(), 1u);
            EXPECT_EQ(texts[0], c.texts[0]);
        } else {
            EXPECT_EQ(texts, c.texts);
        }
        EXPECT_EQ(errors.str().empty(), texts.empty()) << errors.str();
    }
}

// An ALSA device that is missing when the program starts is tried again while tones play, and
// sound goes to it once it is there. The device is a PCM of a test-only ALSA configuration that
// appears when the file defining it does (ALSA rereads a configuration file that changed).
TEST_F(ScratchAudio, AnAlsaDeviceThatComesBackPlaysAgain) {
    fs::path conf = m_dir / "asound.conf";
    fs::path raw = m_dir / "played.raw";
    std::ofstream(conf) << "# nothing yet\n";
    setenv("ALSA_CONFIG_PATH", conf.c_str(), 1);
    setenv("VELTRANE_AUDIO", "alsa:veltrane_back", 1);
    Told told;
    std::ostringstream errors;
    SoundOutput output;
    output.Open(errors, told.Listener());
    ASSERT_EQ(told.Texts().size(), 1u);

    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop.load()) {
            output.Beep(1000, 100);
        }
    });
    std::this_thread::sleep_for(200ms);
    // A new modification time for ALSA to notice, whatever the clock's grain.
    std::ofstream(conf) << "pcm.veltrane_back {\n  type file\n  file \"" << raw.string()
                        << "\"\n  format \"raw\"\n  slave { pcm { type null } }\n}\n";
    auto later = fs::last_write_time(conf) + 2s;
    fs::last_write_time(conf, later);
    bool played = WaitUntil(
        [&] {
            std::error_code error;
            return fs::exists(raw, error) && fs::file_size(raw, error) > 4000;
        },
        20s);
    stop.store(true);
    output.Beep(0, 0);
    worker.join();
    unsetenv("ALSA_CONFIG_PATH");
    EXPECT_TRUE(played) << "no sound reached the device once it was there";
    EXPECT_EQ(told.Texts().size(), 1u);
}

} // namespace
