// kestrune's dressed windows as a user meets them: the flat buttons answering the pointer, the
// labels over the gradient, Enter in a field, and the About box's link and blinking line.
#include "tests/kestrune/e2e/kestrune_desktop.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace kestrune_controls;

// The flat button's hover edge on its left side, and the About box's link and version colours
// (0xAARRGGBB as the screenshots hold them).
constexpr std::uint32_t kHoverLeft = 0xFFFAC458u;
constexpr std::uint32_t kLinkBlue = 0xFF0000FFu;
constexpr std::uint32_t kVersionGreen = 0xFF007F00u;
constexpr DialogRect kFrequencyLabel{13, 145, 34, 8};

// The main window's background on a client row.
std::uint32_t GradientRow(int y) {
    auto channel = [y](int top, int span) {
        return static_cast<std::uint32_t>(top + span * y / 371);
    };
    return 0xFF000000u | channel(244, -24) << 16 | channel(243, -28) << 8 | channel(238, -54);
}

bool IsDark(std::uint32_t p) {
    return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 300;
}

// The bounding box of the pixels of one colour inside an area.
std::optional<ScreenRect> BoundsOf(const Surface& screen, const ScreenRect& area,
                                   std::uint32_t pixel) {
    int left = area.x + area.width, top = area.y + area.height, right = -1, bottom = -1;
    for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x) {
            if (screen.Contains(x, y) && screen.Pixel(x, y) == pixel) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return std::nullopt;
    }
    return ScreenRect{left, top, right - left + 1, bottom - top + 1};
}

// Stands in for the desktop's opener, first on the PATH kestrune is started with: records the
// address it was asked to open.
class RecordingOpener {
public:
    explicit RecordingOpener(const std::filesystem::path& folder)
        : m_record(folder / "opened"), m_savedPath(std::getenv("PATH") ? std::getenv("PATH") : "") {
        std::filesystem::create_directories(folder);
        const std::filesystem::path script = folder / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << m_record.string()
                              << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        setenv("PATH", (folder.string() + ":" + m_savedPath).c_str(), 1);
    }
    ~RecordingOpener() { setenv("PATH", m_savedPath.c_str(), 1); }

    std::string WaitForAddress() const {
        std::string line;
        CTestDesktop::WaitUntil([&] {
            std::ifstream in(m_record);
            return static_cast<bool>(std::getline(in, line));
        });
        return line;
    }

private:
    std::filesystem::path m_record;
    std::string m_savedPath;
};

class KestruneDressed : public KestruneDesktopTest {};

// The pointer resting on a button shows its orange edge and leaving takes it away; the labels
// show the gradient around their letters; Enter in a field presses the default button, which
// hides the window, and the sweep goes on.
TEST_F(KestruneDressed, ButtonsAnswerThePointerLabelsShowTheGradientEnterHides) {
    KestruneRun run;
    ASSERT_TRUE(run.Start("dressed-main-window"));
    std::optional<ScreenRect> window = run.WindowRect();
    std::optional<ScreenRect> client = run.ClientRect();
    ASSERT_TRUE(window && client);

    const ScreenRect start = run.Area(kStart);
    auto [startX, startY] = run.Centre(kStart);
    Desktop().MovePointer(startX, startY);
    Surface hovered =
        Desktop().ScreenshotWhen("kestrune-button-hover", *window, [&](const Surface& screen) {
            return CountPixels(screen, start, kHoverLeft) > 0;
        });
    EXPECT_GT(CountPixels(hovered, start, kHoverLeft), 0);
    auto [noticeX, noticeY] = run.Centre(kNoticeFrame);
    Desktop().MovePointer(noticeX, noticeY);
    Surface left =
        Desktop().ScreenshotWhen("kestrune-button-left", *window, [&](const Surface& screen) {
            return CountPixels(screen, start, kHoverLeft) == 0;
        });
    EXPECT_EQ(CountPixels(left, start, kHoverLeft), 0);

    // Expanded, the labels of the settings are in view: around their letters, only the
    // gradient row under them.
    run.ClickControl(kDetails);
    ASSERT_TRUE(CTestDesktop::WaitUntil([&] {
        std::optional<ScreenRect> now = run.WindowRect();
        return now && now->height == window->height + 122;
    }));
    std::optional<ScreenRect> expanded = run.WindowRect();
    ASSERT_TRUE(expanded);
    const ScreenRect label = run.Area(kFrequencyLabel);
    Surface labels = Desktop().ScreenshotWhen("kestrune-labels", *expanded, [&](const Surface& s) {
        int dark = 0;
        for (int y = label.y; y < label.y + label.height; ++y) {
            for (int x = label.x; x < label.x + label.width; ++x) {
                dark += IsDark(s.Pixel(x, y));
            }
        }
        return dark > 20;
    });
    int gradient = 0, other = 0;
    for (int y = label.y; y < label.y + label.height; ++y) {
        for (int x = label.x; x < label.x + label.width; ++x) {
            std::uint32_t p = labels.Pixel(x, y);
            if (p == GradientRow(y - client->y)) {
                ++gradient;
            } else if (!IsDark(p)) {
                // A smoothed edge of a letter lies between the row and black.
                std::uint32_t row = GradientRow(y - client->y);
                bool between = ((p >> 16) & 0xFF) <= ((row >> 16) & 0xFF) &&
                               ((p >> 8) & 0xFF) <= ((row >> 8) & 0xFF) &&
                               (p & 0xFF) <= (row & 0xFF);
                other += between ? 0 : 1;
            }
        }
    }
    EXPECT_GT(gradient, label.width * label.height / 2);
    EXPECT_EQ(other, 0);

    // Enter in the lower frequency: the default button (close) hides the window.
    ASSERT_TRUE(run.WaitSound(600));
    run.ClickControl(kLowerFrequency);
    Desktop().Key("Return");
    EXPECT_TRUE(Desktop().WaitWindowGone(kMainCaption));
    EXPECT_FALSE(run.WaitExit(0ms)) << "Enter ended the program";
    const double heard = run.Sound().MillisecondsOf(run.SoundLength());
    EXPECT_TRUE(run.WaitSound(heard + 1200)) << "the sweep stopped";
    Desktop().Signal(run.Pid(), SIGTERM);
    EXPECT_EQ(run.WaitExit(), 0);
}

// The About box: the maker's name blue and underlined with the hand over it, a click asks the
// desktop to open the maker's site and the box stays; the version line blinks.
TEST_F(KestruneDressed, AboutBoxLinkOpensTheSiteAndTheVersionBlinks) {
    KestruneRun run;
    RecordingOpener opener(run.ConfigHome().parent_path() / "opener");
    ASSERT_TRUE(run.Start("dressed-about-box"));
    Desktop().WaitActive(run.Window());
    Desktop().Key("alt+h");
    ASSERT_TRUE(run.PopupMenu()) << "no Help menu";
    Desktop().Key("a");
    unsigned long about = Desktop().FindWindow("About Veltrane");
    ASSERT_NE(about, 0u);
    std::optional<ScreenRect> box = Desktop().Geometry(about);
    ASSERT_TRUE(box);

    Surface shown = Desktop().ScreenshotWhen("about-box-link", *box, [&](const Surface& s) {
        return CountPixels(s, *box, kLinkBlue) > 30;
    });
    std::optional<ScreenRect> link = BoundsOf(shown, *box, kLinkBlue);
    ASSERT_TRUE(link);
    // The underline: a blue row across the whole name.
    int longestRow = 0;
    for (int y = link->y; y < link->y + link->height; ++y) {
        longestRow = std::max(
            longestRow, CountPixels(shown, ScreenRect{link->x, y, link->width, 1}, kLinkBlue));
    }
    EXPECT_GE(longestRow, link->width * 9 / 10);

    // The hand over the name, not over the box's surface.
    std::optional<ShownCursor> overSurface = Desktop().CursorShown();
    Desktop().MovePointer(link->x + link->width / 2, link->y + link->height / 2);
    std::optional<ShownCursor> overLink;
    EXPECT_TRUE(CTestDesktop::WaitUntil([&] {
        overLink = Desktop().CursorShown();
        return overLink && overSurface && !SamePixels(overLink->pixels, overSurface->pixels);
    }));
    Desktop().Click(link->x + link->width / 2, link->y + link->height / 2);
    EXPECT_EQ(opener.WaitForAddress(), "https://www.korvath.co.kr/");
    EXPECT_NE(Desktop().FindWindow("About Veltrane", 2s), 0u) << "the box closed";

    // The version line, green, blanks and comes back. Only the box is read, so each read is
    // short beside the blink's half second even in a sanitizer build.
    const ScreenRect inBox{0, 0, box->width, box->height};
    auto waitGreen = [&](const std::string& shot, const std::function<bool(int)>& wanted) {
        Surface seen;
        CTestDesktop::WaitUntil([&] {
            seen = Desktop().CaptureArea(*box);
            return seen.Width() > 0 && wanted(CountPixels(seen, inBox, kVersionGreen));
        });
        CTestDesktop::SaveArtifact(seen, "kestrune/" + shot);
        return CountPixels(seen, inBox, kVersionGreen);
    };
    EXPECT_GT(waitGreen("about-box-version-shown", [](int green) { return green > 20; }), 20);
    EXPECT_EQ(waitGreen("about-box-version-blank", [](int green) { return green == 0; }), 0);

    Desktop().Signal(run.Pid(), SIGTERM);
    EXPECT_EQ(run.WaitExit(), 0);
}

} // namespace
