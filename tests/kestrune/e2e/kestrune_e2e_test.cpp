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

namespace {

using namespace kestrune_controls;

constexpr std::uint32_t kExclamationFill = 0xFFFFD21Eu;
constexpr std::uint32_t kErrorFill = 0xFFD42020u;
constexpr std::uint32_t kQuestionOutline = 0xFF3050A0u;
// The top of the main window's gradient.
constexpr std::uint32_t kGradientTop = 0xFFF4F3EEu;

// How many pixels of the area are dark (text, marks).
int DarkPixels(const Surface& screen, const ScreenRect& area) {
    int count = 0;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            if (!screen.Contains(x, y)) {
                continue;
            }
            std::uint32_t p = screen.Pixel(x, y);
            count += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 200;
        }
    }
    return count;
}

// An edit of the template as drawn: white inside its edge, with its digits on the white.
bool ShowsEdit(const Surface& screen, const ScreenRect& edit) {
    ScreenRect inside{edit.x + 3, edit.y + 3, edit.width - 6, edit.height - 6};
    return CountPixels(screen, inside, 0xFFFFFFFFu) > 50 && DarkPixels(screen, inside) > 5;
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

class KestruneEndToEnd : public KestruneDesktopTest {
protected:
    // Waits for a message box with this caption and for its icon to be drawn, saves its
    // picture and counts the pixels of its icon's colour.
    static int MessageBoxIconPixels(const std::string& caption, const std::string& shot,
                                    std::uint32_t iconPixel) {
        unsigned long box = Desktop().FindWindow(caption);
        std::optional<ScreenRect> rect = Desktop().Geometry(box);
        if (!box || !rect) {
            return -1;
        }
        Surface screen = Desktop().ScreenshotWhen(shot, *rect, [&](const Surface& shown) {
            return CountPixels(shown, *rect, iconPixel) > 0;
        });
        return CountPixels(screen, *rect, iconPixel);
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
        // What is there after the timeout is looked at all the same.
        run.WaitSound(run.Sound().MillisecondsOf(clickedAt) + 2800);
        WavTones wav = run.Sound();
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
    std::optional<ScreenRect> expanded;
    CTestDesktop::WaitUntil([&] {
        expanded = run.WindowRect();
        return expanded && expanded->height - collapsed->height == 122 &&
               expanded->width == collapsed->width;
    });
    ASSERT_TRUE(expanded);
    EXPECT_EQ(expanded->height - collapsed->height, 122);
    EXPECT_EQ(expanded->width, collapsed->width);
    Surface expandedShot =
        Desktop().ScreenshotWhen("kestrune-expanded", *expanded, [&](const Surface& screen) {
            return !SamePixels(Crop(screen, run.Area(kDetails)), launchButton) &&
                   ShowsEdit(screen, run.Area(kLowerFrequency));
        });
    Surface expandedButton = Crop(expandedShot, run.Area(kDetails));
    EXPECT_FALSE(SamePixels(expandedButton, launchButton));
    // An edit is white inside its edge; the collapsed window had nothing there.
    EXPECT_GT(CountPixels(expandedShot, run.Area(kLowerFrequency), 0xFFFFFFFFu), 50);

    run.ClickControl(kDetails);
    std::optional<ScreenRect> again;
    CTestDesktop::WaitUntil([&] {
        again = run.WindowRect();
        return again && again->height == collapsed->height;
    });
    ASSERT_TRUE(again);
    EXPECT_EQ(again->height, collapsed->height);
    Surface collapsedButton =
        Crop(Desktop().ScreenshotWhen("kestrune-collapsed-again", *again,
                                      [&](const Surface& screen) {
                                          Surface button = Crop(screen, run.Area(kDetails));
                                          return !SamePixels(button, expandedButton) &&
                                                 !SamePixels(button, launchButton);
                                      }),
             run.Area(kDetails));
    // Neither the expanded text nor the template's own: "상세보기 >>" has a space the
    // template's "상세보기>>" lacks.
    EXPECT_FALSE(SamePixels(collapsedButton, expandedButton));
    EXPECT_FALSE(SamePixels(collapsedButton, launchButton));

    // The check box writes the autostart entry and removes it.
    const ScreenRect box = run.Area(kRunAtStartup);
    const auto entryExists = [&] { return std::filesystem::exists(run.AutostartEntry()); };
    ASSERT_FALSE(entryExists());
    Surface boxBefore = Crop(Desktop().Screenshot("run-at-startup-clear"), box);
    run.ClickControl(kRunAtStartup);
    EXPECT_TRUE(CTestDesktop::WaitUntil(entryExists));
    Surface boxMarked =
        Crop(Desktop().ScreenshotWhen(
                 "run-at-startup-marked", box,
                 [&](const Surface& screen) { return !SamePixels(Crop(screen, box), boxBefore); }),
             box);
    EXPECT_FALSE(SamePixels(boxMarked, boxBefore));
    run.ClickControl(kRunAtStartup);
    EXPECT_TRUE(CTestDesktop::WaitUntil([&] { return !entryExists(); }));
    // The mark gone from the screen too, so that the label's mark below is a new one.
    Desktop().ScreenshotWhen("run-at-startup-cleared", box, [&](const Surface& screen) {
        return !SamePixels(Crop(screen, box), boxMarked);
    });

    // Its label flips the mark and leaves the entry alone. An entry would be written while
    // the click is handled, and the mark it flips is painted after that.
    run.ClickControl(kRunAtStartupLabel);
    EXPECT_TRUE(SamePixels(Crop(Desktop().ScreenshotWhen("run-at-startup-label", box,
                                                         [&](const Surface& screen) {
                                                             return SamePixels(Crop(screen, box),
                                                                               boxMarked);
                                                         }),
                                box),
                           boxMarked));
    EXPECT_FALSE(entryExists());

    // Over the banner the pointer is the program's hand (32 x 32, black and white, its finger
    // at 6, 0); over the notice below it, the arrow again.
    const auto isHand = [](const std::optional<ShownCursor>& shown) {
        return shown && shown->pixels.Width() == 32 && shown->pixels.Height() == 32 &&
               shown->hotX == 6 && shown->hotY == 0;
    };
    std::optional<ShownCursor> shown;
    Desktop().MovePointer(run.Centre(kBanner).first, run.Centre(kBanner).second);
    ASSERT_TRUE(CTestDesktop::WaitUntil([&] { return isHand(shown = Desktop().CursorShown()); }));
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
    EXPECT_TRUE(
        CTestDesktop::WaitUntil([&] { return !isHand(shown = Desktop().CursorShown()) && shown; }));

    Desktop().Key("Escape");
    EXPECT_EQ(run.WaitExit(), 0);
}

// Set takes the fields, puts the frequencies in order, saves them and restarts the sweep; the
// test melody replaces the sweep until Stop Test; bad numbers are refused with a message.
TEST_F(KestruneEndToEnd, SetTestSoundAndBadNumbers) {
    KestruneRun run;
    ASSERT_TRUE(run.Start("set-and-test"));
    std::optional<ScreenRect> collapsed = run.WindowRect();
    ASSERT_TRUE(collapsed);
    run.ClickControl(kDetails);
    ASSERT_TRUE(run.WaitSound(1200));
    const ScreenRect fields{run.Area(kLowerFrequency).x, run.Area(kLowerFrequency).y,
                            run.Area(kUpperFrequency).x + run.Area(kUpperFrequency).width -
                                run.Area(kLowerFrequency).x,
                            run.Area(kLowerFrequency).height};
    // The fields in view: the window grown over them and both edits drawn.
    ASSERT_TRUE(CTestDesktop::WaitUntil([&] {
        std::optional<ScreenRect> window = run.WindowRect();
        return window && window->height > collapsed->height;
    }));
    Surface fieldsAtLaunch =
        Crop(Desktop().ScreenshotWhen("set-before", fields,
                                      [&](const Surface& screen) {
                                          return ShowsEdit(screen, run.Area(kLowerFrequency)) &&
                                                 ShowsEdit(screen, run.Area(kUpperFrequency));
                                      }),
             fields);

    run.TypeInto(kLowerFrequency, "20000");
    run.TypeInto(kUpperFrequency, "16000");
    std::size_t beforeSet = run.SoundLength();
    run.ClickControl(kSet);
    // The fields read 16000 and 20000 again, as at launch.
    Surface fieldsAfterSet =
        Crop(Desktop().ScreenshotWhen("set-after", fields,
                                      [&](const Surface& screen) {
                                          return SamePixels(Crop(screen, fields), fieldsAtLaunch);
                                      }),
             fields);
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

    run.ClickCloseButton();
    ASSERT_TRUE(Desktop().WaitWindowGone(kMainCaption));
    std::size_t hiddenAt = run.SoundLength();
    ASSERT_TRUE(run.WaitSound(run.Sound().MillisecondsOf(hiddenAt) + 1200));
    WavTones wav = run.Sound();
    EXPECT_GT(wav.Peak(hiddenAt + wav.SamplesIn(100), hiddenAt + wav.SamplesIn(1100)), 4000)
        << "the sweep stopped when the window was hidden";

    Desktop().Click(icon->x + icon->width / 2, icon->y + icon->height / 2, 1, 2);
    EXPECT_TRUE(Desktop().FindWindow(kMainCaption)) << "double-click did not bring it back";

    run.ClickCloseButton();
    ASSERT_TRUE(Desktop().WaitWindowGone(kMainCaption));

    // The popup marks Start while the sweep is wanted; after Stop, the item below it. It is
    // where the screen differs from the desktop with the window hidden and nothing over it.
    ASSERT_TRUE(Desktop().WaitNoTip());
    Surface trayAlone = Desktop().ScreenshotWhen("tray-alone", kWholeScreen);
    struct ShownPopup {
        unsigned long window = 0;
        std::optional<ScreenRect> area;
        std::pair<int, int> mark{-1, -1};
    };
    auto openPopup = [&](const std::string& shot) {
        ShownPopup shown;
        std::optional<ShownWindow> menu = run.OpenTrayMenu(*icon);
        if (!menu) {
            return shown;
        }
        shown.window = menu->window;
        Surface after = Desktop().ScreenshotWhen(shot, menu->place, [&](const Surface& screen) {
            std::optional<ScreenRect> changed = ChangedArea(trayAlone, screen);
            return changed && CheckMarkRows(screen, *changed).first >= 0;
        });
        shown.area = ChangedArea(trayAlone, after);
        if (shown.area) {
            shown.mark = CheckMarkRows(after, *shown.area);
        }
        return shown;
    };
    ShownPopup sweeping = openPopup("tray-popup");
    const std::optional<ScreenRect>& sweepingPopup = sweeping.area;
    const std::pair<int, int>& startMark = sweeping.mark;
    ASSERT_TRUE(sweepingPopup) << "no popup opened";
    // It opens where the pointer is, over the tray, not where the pointer last crossed a
    // window of the program.
    EXPECT_LE(std::abs(sweepingPopup->x - (icon->x + icon->width / 2)), 4);
    EXPECT_LE(std::abs(sweepingPopup->y - (icon->y + icon->height / 2)), 24);
    EXPECT_GE(startMark.first, 0) << "no check mark";
    EXPECT_LT(startMark.second - startMark.first, 16);
    Desktop().Key("t"); // S&top
    // The menu goes once Stop is chosen; the next right click reaches the program after it.
    ASSERT_TRUE(Desktop().WaitUnmapped(sweeping.window));
    ShownPopup silent = openPopup("tray-popup-stopped");
    const std::optional<ScreenRect>& silentPopup = silent.area;
    const std::pair<int, int>& stopMark = silent.mark;
    ASSERT_TRUE(silentPopup);
    EXPECT_LT(stopMark.second - stopMark.first, 16);
    EXPECT_GT(stopMark.first - startMark.first, 10) << "the mark did not move to Stop";
    EXPECT_LT(stopMark.first - startMark.first, 32);
    // "&Open" is the popup's first item.
    Desktop().Key("o");
    EXPECT_TRUE(Desktop().FindWindow(kMainCaption)) << "Open did not bring it back";

    Desktop().Key("Escape");
    EXPECT_EQ(run.WaitExit(), 0);
}

// A second copy brings the first one's hidden window back and ends; with the About box open,
// the About box comes forward too.
TEST_F(KestruneEndToEnd, SecondLaunchBringsTheFirstBack) {
    KestruneRun run;
    ASSERT_TRUE(run.Start("second-launch-first"));
    run.ClickCloseButton();
    ASSERT_TRUE(Desktop().WaitWindowGone(kMainCaption));

    EXPECT_EQ(run.StartSecondCopy("second-launch-second"), 0);
    EXPECT_TRUE(Desktop().FindWindow(kMainCaption));
    EXPECT_TRUE(run.IsVisible());

    // Help, About; the keys go to the window once the window manager has made it the front
    // one, and About's key to the Help menu once that is open.
    Desktop().WaitActive(run.Window());
    Desktop().Key("alt+h");
    ASSERT_TRUE(run.PopupMenu()) << "no Help menu";
    Desktop().Key("a");
    unsigned long about = Desktop().FindWindow("About Veltrane");
    ASSERT_NE(about, 0u);
    Desktop().WaitActive(about);
    if (std::optional<ScreenRect> aboutRect = Desktop().Geometry(about)) {
        Desktop().ScreenshotWhen("about-box", *aboutRect);
    }
    // Another program's window takes the front; the second copy gives it back to the About box.
    pid_t other = Desktop().Spawn({"xmessage", "another program"}, {}, "second-launch-xmessage");
    unsigned long otherWindow = Desktop().FindWindow("xmessage");
    ASSERT_NE(otherWindow, 0u);
    Desktop().WaitActive(otherWindow);
    ASSERT_NE(Desktop().ActiveWindow(), about);
    EXPECT_EQ(run.StartSecondCopy("second-launch-third"), 0);
    Desktop().WaitActive(about);
    EXPECT_EQ(Desktop().ActiveWindow(), about);
    EXPECT_TRUE(run.IsVisible());
    Desktop().Signal(other, SIGTERM);
    Desktop().WaitExit(other, 20s);
    // OK closes the box; Escape goes to the window once it is the front one again.
    Desktop().Key("Return");
    EXPECT_TRUE(Desktop().WaitWindowGone("About Veltrane"));
    Desktop().WaitActive(run.Window());
    Desktop().Key("Escape");
    EXPECT_EQ(run.WaitExit(), 0);
}

// The three ways out: Exit from the tray (No changes nothing, Yes ends), Escape without the
// question, SIGTERM. Each removes the tray icon and leaves a complete WAV ending in silence.
enum class WayOut { TrayExit, Escape, Terminate, HangUp };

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
        ASSERT_TRUE(run.OpenTrayMenu(*icon)) << "no popup opened";
        Desktop().Key("x");
        EXPECT_GT(MessageBoxIconPixels("Exit", "message-exit-question", kQuestionOutline), 10);
        // No is the default button.
        Desktop().Key("Return");
        ASSERT_TRUE(Desktop().WaitWindowGone("Exit"));
        // No changed nothing. The popup opening again is the program answering after it
        // handled No: had No ended it, it would have done so by then.
        ASSERT_TRUE(run.OpenTrayMenu(*icon)) << "no popup opened after No";
        EXPECT_FALSE(run.WaitExit(0ms));
        EXPECT_TRUE(run.IsVisible());
        EXPECT_TRUE(Desktop().TrayIcon(0ms));
        Desktop().Key("x");
        ASSERT_TRUE(Desktop().FindWindow("Exit"));
        Desktop().Key("y");
        break;
    }
    case WayOut::Escape:
        Desktop().Key("Escape");
        break;
    case WayOut::Terminate:
        Desktop().Signal(run.Pid(), SIGTERM);
        break;
    case WayOut::HangUp:
        Desktop().Signal(run.Pid(), SIGHUP);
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
                         testing::Values(WayOut::TrayExit, WayOut::Escape, WayOut::Terminate,
                                         WayOut::HangUp),
                         [](const testing::TestParamInfo<WayOut>& info) {
                             switch (info.param) {
                             case WayOut::TrayExit:
                                 return "TrayExit";
                             case WayOut::Escape:
                                 return "Escape";
                             case WayOut::Terminate:
                                 return "Sigterm";
                             case WayOut::HangUp:
                                 return "Sighup";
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
