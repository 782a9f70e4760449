// kestrune as a user meets it: on an X desktop with a window manager and a tray, its sound in
// a WAV file, its settings in a folder of the test's own. Each test is one launch (or two, for
// the second copy) and walks through what that launch can show.
#include "platform/gdi/png_file.h"
#include "settings/registry_access.h"
#include "tests/kestrune/e2e/kestrune_desktop.h"
#include "tests/platform/audio/sound_analysis.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>

namespace {

using namespace kestrune_controls;

constexpr std::uint32_t kExclamationFill = 0xFFFFD21Eu;
constexpr std::uint32_t kErrorFill = 0xFFD42020u;
constexpr std::uint32_t kQuestionOutline = 0xFF3050A0u;
// The top of the main window's gradient.
constexpr std::uint32_t kGradientTop = 0xFFF4F3EEu;

// The bounding box of the pixels that differ between two screenshots.
std::optional<ScreenRect> ChangedArea(const Surface& before, const Surface& after) {
    int left = after.Width(), top = after.Height(), right = -1, bottom = -1;
    for (int y = 0; y < std::min(before.Height(), after.Height()); ++y) {
        for (int x = 0; x < std::min(before.Width(), after.Width()); ++x) {
            if (before.Pixel(x, y) != after.Pixel(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return std::nullopt;
    }
    return ScreenRect{left, top, right - left + 1, bottom - top + 1};
}

// The first and last rows of a popup menu's check column that hold dark pixels: where its one
// check mark is.
std::pair<int, int> CheckMarkRows(const Surface& screen, const ScreenRect& popup) {
    int first = -1, last = -1;
    for (int y = popup.y + 2; y < popup.y + popup.height - 2; ++y) {
        for (int x = popup.x + 3; x < popup.x + 3 + 22; ++x) {
            std::uint32_t p = screen.Pixel(x, y);
            int sum = static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
            if (sum < 200) {
                first = first < 0 ? y : first;
                last = y;
            }
        }
    }
    return {first, last};
}

class KestruneEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        if (!Desktop().Ready()) {
            GTEST_SKIP() << "no test desktop (Xvfb, openbox, tint2)";
        }
    }

    static KestruneDesktop& Desktop() { return KestruneDesktop::Shared(); }

    // Waits for a message box with this caption, saves its picture and counts the pixels of
    // its icon's colour.
    static int MessageBoxIconPixels(const std::string& caption, const std::string& shot,
                                    std::uint32_t iconPixel) {
        unsigned long box = Desktop().FindWindow(caption, 5s);
        if (!box) {
            return -1;
        }
        std::this_thread::sleep_for(300ms);
        std::optional<ScreenRect> rect = Desktop().Geometry(box);
        Surface screen = Desktop().Screenshot(shot);
        return rect ? CountPixels(screen, *rect, iconPixel) : -1;
    }

    // Measures the tone of the 100 ms from `at`: its frequency, and how much of the stretch it is.
    static void ExpectTone(const WavTones& wav, std::size_t at, double frequency) {
        SCOPED_TRACE(testing::Message()
                     << frequency << " Hz at " << wav.MillisecondsOf(at) << " ms");
        std::size_t length = wav.SamplesIn(100);
        ASSERT_LE(at + length, wav.samples.size());
        EXPECT_GE(wav.ShareAt(frequency, at, length), 0.95);
        EXPECT_NEAR(MeasureFrequency(wav.samples, at, at + length, frequency, wav.sampleRate),
                    frequency, 1.0);
    }

    // The sweep restarted at 16000 Hz by a click at sample `clickedAt` (the file's length just
    // before it): its first tone soon after the click, then the next one.
    static void ExpectSweepRestart(const KestruneRun& run, std::size_t clickedAt) {
        WavTones wav = run.Sound();
        for (int i = 0; i < 100 && wav.samples.size() < clickedAt + wav.SamplesIn(2800); ++i) {
            std::this_thread::sleep_for(100ms);
            wav = run.Sound();
        }
        std::size_t from = clickedAt - std::min(clickedAt, wav.SamplesIn(100));
        std::optional<std::size_t> restart =
            wav.FindTone(16000, from, wav.SamplesIn(100), wav.SamplesIn(5), 0.95);
        ASSERT_TRUE(restart) << "no 16000 Hz tone after " << wav.MillisecondsOf(from) << " ms";
        // Loosely: the click travels through xdotool and the X server on a busy machine.
        EXPECT_LT(wav.MillisecondsOf(*restart - from), 2000);
        // The window found may begin up to a fifth of itself before the tone.
        ExpectTone(wav, *restart + wav.SamplesIn(150), 16000);
        ExpectTone(wav, *restart + wav.SamplesIn(560), 16010);
    }
};

// With no stored settings the window comes up collapsed and the sweep starts at the defaults,
// which are saved. Details grows and shrinks the window; the check box writes and removes the
// autostart entry while its label only flips the mark.
TEST_F(KestruneEndToEnd, FirstLaunchDetailsAndRunAtStartup) {
    KestruneRun run;
    ASSERT_TRUE(run.Start("first-launch"));
    std::optional<ScreenRect> collapsed = run.WindowRect();
    std::optional<ScreenRect> client = run.ClientRect();
    ASSERT_TRUE(collapsed && client);
    Surface shot = Desktop().Screenshot("kestrune-collapsed");

    // Collapsed: the buttons row, the check box and the notice are inside; the edits are not.
    EXPECT_TRUE(client->Contains(run.Centre(kClose).first,
                                 run.Area(kClose).y + run.Area(kClose).height - 1));
    EXPECT_TRUE(client->Contains(run.Centre(kNoticeFrame).first, run.Centre(kNoticeFrame).second));
    EXPECT_FALSE(
        collapsed->Contains(run.Centre(kLowerFrequency).first, run.Centre(kLowerFrequency).second));
    // Buttons and the group box's frame are drawn over the gradient, not under it.
    EXPECT_LT(CountPixels(shot, run.Area(kStart), kGradientTop), run.Area(kStart).width);
    EXPECT_GT(CountPixels(shot, ScreenRect{client->x, client->y, 20, 2}, kGradientTop), 30);

    // The first tones: 16000, 16010 and 16020 Hz of 500 ms each.
    ASSERT_TRUE(run.WaitSound(1700));
    WavTones wav = run.Sound();
    std::optional<std::size_t> onset = wav.FirstSound(0);
    ASSERT_TRUE(onset);
    for (int tone = 0; tone < 3; ++tone) {
        ExpectTone(wav, *onset + wav.SamplesIn(500.0 * tone + 200), 16000 + 10 * tone);
        // Each tone lasts 500 ms: the one before it still sounds 20 ms before its start.
        ExpectTone(wav, *onset + wav.SamplesIn(500.0 * tone + 380), 16000 + 10 * tone);
    }
    EXPECT_EQ(run.Setting("Frequency1"), "16000");
    EXPECT_EQ(run.Setting("Frequency2"), "20000");
    EXPECT_EQ(run.Setting("Delay"), "500");
    EXPECT_EQ(run.Setting("Step"), "10");

    // Details: 122 pixels taller, the edits in view, the button renamed; and back.
    Surface launchButton = Crop(shot, run.Area(kDetails));
    run.ClickControl(kDetails);
    std::this_thread::sleep_for(500ms);
    std::optional<ScreenRect> expanded = run.WindowRect();
    ASSERT_TRUE(expanded);
    EXPECT_EQ(expanded->height - collapsed->height, 122);
    EXPECT_EQ(expanded->width, collapsed->width);
    Surface expandedShot = Desktop().Screenshot("kestrune-expanded");
    Surface expandedButton = Crop(expandedShot, run.Area(kDetails));
    EXPECT_FALSE(SamePixels(expandedButton, launchButton));
    // An edit is white inside its edge; the collapsed window had nothing there.
    EXPECT_GT(CountPixels(expandedShot, run.Area(kLowerFrequency), 0xFFFFFFFFu), 50);

    run.ClickControl(kDetails);
    std::this_thread::sleep_for(500ms);
    std::optional<ScreenRect> again = run.WindowRect();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->height, collapsed->height);
    Surface collapsedButton =
        Crop(Desktop().Screenshot("kestrune-collapsed-again"), run.Area(kDetails));
    // Neither the expanded text nor the template's own: "상세보기 >>" has a space the
    // template's "상세보기>>" lacks.
    EXPECT_FALSE(SamePixels(collapsedButton, expandedButton));
    EXPECT_FALSE(SamePixels(collapsedButton, launchButton));

    // The check box writes the autostart entry and removes it.
    ASSERT_FALSE(std::filesystem::exists(run.AutostartEntry()));
    Surface boxBefore = Crop(Desktop().Screenshot("run-at-startup-clear"), run.Area(kRunAtStartup));
    run.ClickControl(kRunAtStartup);
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(std::filesystem::exists(run.AutostartEntry()));
    Surface boxMarked =
        Crop(Desktop().Screenshot("run-at-startup-marked"), run.Area(kRunAtStartup));
    EXPECT_FALSE(SamePixels(boxMarked, boxBefore));
    run.ClickControl(kRunAtStartup);
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(std::filesystem::exists(run.AutostartEntry()));

    // Its label flips the mark and leaves the entry alone.
    run.ClickControl(kRunAtStartupLabel);
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(SamePixels(
        Crop(Desktop().Screenshot("run-at-startup-label"), run.Area(kRunAtStartup)), boxMarked));
    EXPECT_FALSE(std::filesystem::exists(run.AutostartEntry()));

    // Over the banner the pointer is the program's hand (32 x 32, black and white, its finger
    // at 6, 0); over the notice below it, the arrow again.
    const auto isHand = [](const std::optional<ShownCursor>& shown) {
        return shown && shown->pixels.Width() == 32 && shown->pixels.Height() == 32 &&
               shown->hotX == 6 && shown->hotY == 0;
    };
    std::optional<ShownCursor> shown;
    Desktop().MovePointer(run.Centre(kBanner).first, run.Centre(kBanner).second);
    ASSERT_TRUE(
        CTestDesktop::WaitUntil([&] { return isHand(shown = Desktop().CursorShown()); }, 5s));
    // Screenshots leave the pointer out: its picture is kept beside them, over grey.
    Surface overGrey = shown->pixels;
    for (int y = 0; y < overGrey.Height(); ++y) {
        for (int x = 0; x < overGrey.Width(); ++x) {
            if ((overGrey.Pixel(x, y) >> 24) == 0) {
                overGrey.SetPixel(x, y, 0xFF808080u);
            }
        }
    }
    WritePng(overGrey, (KestruneDesktop::ArtifactsDir() / "pointer-over-banner.png").string());
    EXPECT_GT(CountPixels(shown->pixels, ScreenRect{0, 0, 32, 32}, 0xFF000000u), 0);
    EXPECT_GT(CountPixels(shown->pixels, ScreenRect{0, 0, 32, 32}, 0xFFFFFFFFu), 0);
    EXPECT_EQ(CountPixels(shown->pixels, ScreenRect{0, 0, 32, 32}, 0xFF000000u) +
                  CountPixels(shown->pixels, ScreenRect{0, 0, 32, 32}, 0xFFFFFFFFu) +
                  CountPixels(shown->pixels, ScreenRect{0, 0, 32, 32}, 0u),
              32 * 32);
    Desktop().MovePointer(run.Centre(kNoticeFrame).first, run.Centre(kNoticeFrame).second);
    EXPECT_TRUE(CTestDesktop::WaitUntil(
        [&] { return !isHand(shown = Desktop().CursorShown()) && shown; }, 5s));

    Desktop().Key("Escape");
    EXPECT_EQ(run.WaitExit(), 0);
}

// Set takes the fields, puts the frequencies in order, saves them and restarts the sweep; the
// test melody replaces the sweep until Stop Test; bad numbers are refused with a message.
TEST_F(KestruneEndToEnd, SetTestSoundAndBadNumbers) {
    KestruneRun run;
    ASSERT_TRUE(run.Start("set-and-test"));
    run.ClickControl(kDetails);
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(run.WaitSound(1200));
    Surface fieldsAtLaunch =
        Crop(Desktop().Screenshot("set-before"),
             ScreenRect{run.Area(kLowerFrequency).x, run.Area(kLowerFrequency).y,
                        run.Area(kUpperFrequency).x + run.Area(kUpperFrequency).width -
                            run.Area(kLowerFrequency).x,
                        run.Area(kLowerFrequency).height});

    run.TypeInto(kLowerFrequency, "20000");
    run.TypeInto(kUpperFrequency, "16000");
    std::size_t beforeSet = run.SoundLength();
    run.ClickControl(kSet);
    std::this_thread::sleep_for(500ms);
    // The fields read 16000 and 20000 again, as at launch.
    Surface fieldsAfterSet =
        Crop(Desktop().Screenshot("set-after"),
             ScreenRect{run.Area(kLowerFrequency).x, run.Area(kLowerFrequency).y,
                        run.Area(kUpperFrequency).x + run.Area(kUpperFrequency).width -
                            run.Area(kLowerFrequency).x,
                        run.Area(kLowerFrequency).height});
    EXPECT_TRUE(SamePixels(fieldsAfterSet, fieldsAtLaunch));
    EXPECT_EQ(run.Setting("Frequency1"), "16000");
    EXPECT_EQ(run.Setting("Frequency2"), "20000");
    // The sweep has moved on from 16000 Hz by now, so the next 16000 Hz tone is the restart.
    ExpectSweepRestart(run, beforeSet);

    // Test Sound: the melody opens with 1318 Hz for 600 ms.
    std::size_t beforeTest = run.SoundLength();
    run.ClickControl(kTestSound);
    ASSERT_TRUE(run.WaitSound(run.Sound().MillisecondsOf(beforeTest) + 1500));
    {
        WavTones wav = run.Sound();
        std::size_t window = wav.SamplesIn(20);
        std::optional<std::size_t> melody =
            wav.FindTone(1318, beforeTest - std::min(beforeTest, wav.SamplesIn(600)), window,
                         wav.SamplesIn(1), 0.5);
        ASSERT_TRUE(melody);
        EXPECT_NEAR(
            wav.MillisecondsOf(wav.ToneLength(1318, *melody, window, wav.SamplesIn(1), 0.5)), 600,
            15);
    }

    // Stop Test: the sweep starts again from the fields.
    std::size_t beforeStopTest = run.SoundLength();
    run.ClickControl(kStopTest);
    ExpectSweepRestart(run, beforeStopTest);

    // Letters: the digits-only field takes none of them, and the empty field is refused.
    run.TypeInto(kLowerFrequency, "abc");
    run.ClickControl(kSet);
    EXPECT_GT(MessageBoxIconPixels("kestrune", "message-enter-an-integer", kExclamationFill), 20);
    Desktop().Key("Return");
    EXPECT_TRUE(Desktop().WaitWindowGone("kestrune"));

    run.TypeInto(kLowerFrequency, "40000");
    run.ClickControl(kSet);
    EXPECT_GT(MessageBoxIconPixels("kestrune", "message-frequency-range", kErrorFill), 20);
    Desktop().Key("Return");
    EXPECT_TRUE(Desktop().WaitWindowGone("kestrune"));
    EXPECT_EQ(run.Setting("Frequency1"), "16000");

    Desktop().Key("Escape");
    EXPECT_EQ(run.WaitExit(), 0);
}

// The caption's close button hides the window and the sound goes on; the tray brings it back
// by double-click and by Open, and its popup marks Start while the sweep is wanted.
TEST_F(KestruneEndToEnd, HideAndTray) {
    KestruneRun run;
    ASSERT_TRUE(run.Start("hide-and-tray"));
    std::optional<ScreenRect> window = run.WindowRect();
    ASSERT_TRUE(window);
    std::optional<ScreenRect> icon = Desktop().TrayIcon();
    ASSERT_TRUE(icon) << "no icon in the tray";

    // The close button sits at the right end of the caption.
    Desktop().Click(window->x + window->width - 3 - 14, window->y + 3 + 13);
    ASSERT_TRUE(Desktop().WaitWindowGone(kMainCaption));
    std::size_t hiddenAt = run.SoundLength();
    ASSERT_TRUE(run.WaitSound(run.Sound().MillisecondsOf(hiddenAt) + 1200));
    WavTones wav = run.Sound();
    EXPECT_GT(wav.Peak(hiddenAt + wav.SamplesIn(100), hiddenAt + wav.SamplesIn(1100)), 4000)
        << "the sweep stopped when the window was hidden";

    Desktop().Click(icon->x + icon->width / 2, icon->y + icon->height / 2, 1, 2);
    EXPECT_TRUE(Desktop().FindWindow(kMainCaption, 5s)) << "double-click did not bring it back";

    Desktop().Click(window->x + window->width - 3 - 14, window->y + 3 + 13);
    ASSERT_TRUE(Desktop().WaitWindowGone(kMainCaption));

    // The popup marks Start while the sweep is wanted; after Stop, the item below it.
    auto openPopup = [&](const std::string& shot) {
        Surface before = Desktop().Screenshot("");
        Desktop().Click(icon->x + icon->width / 2, icon->y + icon->height / 2, 3);
        std::this_thread::sleep_for(700ms);
        Surface after = Desktop().Screenshot(shot);
        std::optional<ScreenRect> popup = ChangedArea(before, after);
        return std::make_pair(popup, popup ? CheckMarkRows(after, *popup) : std::make_pair(-1, -1));
    };
    auto [sweepingPopup, startMark] = openPopup("tray-popup");
    ASSERT_TRUE(sweepingPopup) << "no popup opened";
    // It opens where the pointer is, over the tray, not where the pointer last crossed a
    // window of the program.
    EXPECT_LE(std::abs(sweepingPopup->x - (icon->x + icon->width / 2)), 4);
    EXPECT_LE(std::abs(sweepingPopup->y - (icon->y + icon->height / 2)), 24);
    EXPECT_GE(startMark.first, 0) << "no check mark";
    EXPECT_LT(startMark.second - startMark.first, 16);
    Desktop().Key("t"); // S&top
    std::this_thread::sleep_for(500ms);
    auto [silentPopup, stopMark] = openPopup("tray-popup-stopped");
    ASSERT_TRUE(silentPopup);
    EXPECT_LT(stopMark.second - stopMark.first, 16);
    EXPECT_GT(stopMark.first - startMark.first, 10) << "the mark did not move to Stop";
    EXPECT_LT(stopMark.first - startMark.first, 32);
    // "&Open" is the popup's first item.
    Desktop().Key("o");
    EXPECT_TRUE(Desktop().FindWindow(kMainCaption, 5s)) << "Open did not bring it back";

    Desktop().Key("Escape");
    EXPECT_EQ(run.WaitExit(), 0);
}

// A second copy brings the first one's hidden window back and ends; with the About box open,
// the About box comes forward too.
TEST_F(KestruneEndToEnd, SecondLaunchBringsTheFirstBack) {
    KestruneRun run;
    ASSERT_TRUE(run.Start("second-launch-first"));
    std::optional<ScreenRect> window = run.WindowRect();
    ASSERT_TRUE(window);
    Desktop().Click(window->x + window->width - 3 - 14, window->y + 3 + 13);
    ASSERT_TRUE(Desktop().WaitWindowGone(kMainCaption));

    EXPECT_EQ(run.StartSecondCopy("second-launch-second"), 0);
    EXPECT_TRUE(Desktop().FindWindow(kMainCaption, 5s));
    EXPECT_TRUE(run.IsVisible());

    // Help, About.
    Desktop().Key("alt+h");
    std::this_thread::sleep_for(300ms);
    Desktop().Key("a");
    unsigned long about = Desktop().FindWindow("About Veltrane", 5s);
    ASSERT_NE(about, 0u);
    std::this_thread::sleep_for(300ms);
    Desktop().Screenshot("about-box");
    // Another program's window takes the front; the second copy gives it back to the About box.
    pid_t other = Desktop().Spawn({"xmessage", "another program"}, {}, "second-launch-xmessage");
    unsigned long otherWindow = Desktop().FindWindow("xmessage", 5s);
    ASSERT_NE(otherWindow, 0u);
    std::this_thread::sleep_for(500ms);
    ASSERT_NE(Desktop().ActiveWindow(), about);
    EXPECT_EQ(run.StartSecondCopy("second-launch-third"), 0);
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(Desktop().ActiveWindow(), about);
    EXPECT_TRUE(run.IsVisible());
    Desktop().Signal(other, SIGTERM);
    Desktop().WaitExit(other, 5s);
    Desktop().Key("Return");
    std::this_thread::sleep_for(300ms);
    Desktop().Key("Escape");
    EXPECT_EQ(run.WaitExit(), 0);
}

// The three ways out: Exit from the tray (No changes nothing, Yes ends), Escape without the
// question, SIGTERM. Each removes the tray icon and leaves a complete WAV ending in silence.
enum class WayOut { TrayExit, Escape, Terminate };

class KestruneWayOut : public KestruneEndToEnd, public testing::WithParamInterface<WayOut> {};

TEST_P(KestruneWayOut, EndsInOrder) {
    KestruneRun run;
    ASSERT_TRUE(run.Start("way-out"));
    ASSERT_TRUE(Desktop().TrayIcon());
    ASSERT_TRUE(run.WaitSound(1200));
    switch (GetParam()) {
    case WayOut::TrayExit: {
        std::optional<ScreenRect> icon = Desktop().TrayIcon();
        ASSERT_TRUE(icon);
        Desktop().Click(icon->x + icon->width / 2, icon->y + icon->height / 2, 3);
        std::this_thread::sleep_for(700ms);
        Desktop().Key("x");
        EXPECT_GT(MessageBoxIconPixels("Exit", "message-exit-question", kQuestionOutline), 10);
        // No is the default button.
        Desktop().Key("Return");
        ASSERT_TRUE(Desktop().WaitWindowGone("Exit"));
        std::this_thread::sleep_for(500ms);
        EXPECT_FALSE(run.WaitExit(0ms));
        EXPECT_TRUE(run.IsVisible());
        EXPECT_TRUE(Desktop().TrayIcon(0ms));
        Desktop().Click(icon->x + icon->width / 2, icon->y + icon->height / 2, 3);
        std::this_thread::sleep_for(700ms);
        Desktop().Key("x");
        ASSERT_TRUE(Desktop().FindWindow("Exit", 5s));
        Desktop().Key("y");
        break;
    }
    case WayOut::Escape:
        Desktop().Key("Escape");
        break;
    case WayOut::Terminate:
        Desktop().Signal(run.Pid(), SIGTERM);
        break;
    }
    EXPECT_EQ(run.WaitExit(), 0);
    EXPECT_TRUE(Desktop().WaitTrayEmpty());
    EXPECT_FALSE(Desktop().FindWindow("Exit", 0ms));
    // The file is whole (its header counts every sample) and fades out to nothing.
    Recording whole = ReadWav(run.WavPath().string());
    ASSERT_FALSE(whole.samples.empty());
    WavTones wav = run.Sound();
    ASSERT_EQ(wav.samples.size(), whole.samples.size());
    std::size_t end = wav.samples.size();
    EXPECT_GT(wav.Peak(end - wav.SamplesIn(200), end - wav.SamplesIn(20)), 4000);
    EXPECT_LT(wav.Peak(end - wav.SamplesIn(0.25), end), 100);
}

INSTANTIATE_TEST_SUITE_P(, KestruneWayOut,
                         testing::Values(WayOut::TrayExit, WayOut::Escape, WayOut::Terminate),
                         [](const testing::TestParamInfo<WayOut>& info) {
                             switch (info.param) {
                             case WayOut::TrayExit:
                                 return "TrayExit";
                             case WayOut::Escape:
                                 return "Escape";
                             case WayOut::Terminate:
                                 return "Sigterm";
                             }
                             return "";
                         });

// Without a screen, and without the headless display asked for, there is nothing to show: one
// line says so and the program ends with status 1, before it has made any sound.
TEST(KestruneWithoutDisplay, SaysSoAndEnds) {
    KestruneRun run;
    std::filesystem::path log = KestruneDesktop::ArtifactsDir() / "no-display.log";
    std::filesystem::remove(log);
    std::string command =
        "env -u DISPLAY -u VELTRANE_DISPLAY XDG_CONFIG_HOME=" + run.ConfigHome().string() +
        " VELTRANE_AUDIO=wav:" + run.WavPath().string() + " " VELTRANE_BIN_DIR "/kestrune >" +
        log.string() + " 2>&1";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("DISPLAY"), std::string::npos) << lines[0];
    EXPECT_TRUE(run.Sound().samples.empty());
    EXPECT_FALSE(run.Setting("Frequency1"));
}

} // namespace
