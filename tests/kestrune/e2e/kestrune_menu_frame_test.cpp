// kestrune's popups framed and shadowed on a real X desktop whose root window carries a
// picture: the File popup hangs from its bar item with the joint, the tray popup stands alone
// (also while the window is closed to the tray), and the shadow of each is what the screen
// showed before it opened, darkened by the shadow's factors. After the exit question is
// answered Yes the program ends cleanly with its tray icon gone.
#include "platform/gdi/sys_colors.h"
#include "tests/kestrune/e2e/kestrune_desktop.h"
#include "tests/xplook/menu_shadow_expectations.h"
#include "xplook/hls_color.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// A tile of colours that change from pixel to pixel in every channel, so that a shadow read
// one pixel off, or not scaled channel by channel, shows.
Surface PatternTile() {
    Surface tile(64, 48);
    for (int y = 0; y < tile.Height(); ++y) {
        for (int x = 0; x < tile.Width(); ++x) {
            std::uint32_t red = (x * 4) & 0xFF;
            std::uint32_t green = (y * 5) & 0xFF;
            std::uint32_t blue = 96 + ((x * 3 + y * 7) & 0x7F);
            tile.SetPixel(x, y, 0xFF000000u | (red << 16) | (green << 8) | blue);
        }
    }
    return tile;
}

class KestruneMenuFrames : public KestruneDesktopTest {
protected:
    void SetUp() override {
        KestruneDesktopTest::SetUp();
        if (!IsSkipped()) {
            ASSERT_TRUE(Desktop().SetRootPicture(PatternTile()));
        }
    }
    void TearDown() override { Desktop().ClearRootPicture(); }

    // Local pixel of a popup in a screenshot.
    static std::uint32_t At(const Surface& screen, const ScreenRect& popup, int x, int y) {
        return screen.Pixel(popup.x + x, popup.y + y);
    }

    // Waits for the popup's frame to show, and saves it.
    static Surface ShownFramed(const ShownWindow& popup, const std::string& shot) {
        ScreenRect place = popup.place;
        return Desktop().ScreenshotWhen(shot, place, [&](const Surface& screen) {
            return At(screen, place, 0, (place.height - 4) / 2) == DarkBorder();
        });
    }

    // The ring on the left, right and bottom sides: one dark pixel, two light ones.
    static void ExpectRing(const Surface& screen, const ScreenRect& popup) {
        int w = popup.width - 4;
        int h = popup.height - 4;
        EXPECT_EQ(At(screen, popup, 0, h / 2), DarkBorder());
        EXPECT_EQ(At(screen, popup, 2, h / 2), LightRing());
        EXPECT_EQ(At(screen, popup, w - 1, h / 2), DarkBorder());
        EXPECT_EQ(At(screen, popup, w - 2, h / 2), LightRing());
        EXPECT_EQ(At(screen, popup, w - 3, h / 2), LightRing());
        EXPECT_EQ(At(screen, popup, w / 2, h - 1), DarkBorder());
        EXPECT_EQ(At(screen, popup, w / 2, h - 3), LightRing());
    }

    // Every pixel of the margin is the screen before the popup opened, darkened by its factor
    // (or as it was, where the shadow leaves it), outside `skip`.
    static void ExpectShadow(const Surface& before, const Surface& shown, const ScreenRect& popup,
                             const ScreenRect& skip = {}) {
        int checked = 0;
        std::ostringstream wrong;
        for (int y = 0; y < popup.height; ++y) {
            for (int x = 0; x < popup.width; ++x) {
                int sx = popup.x + x;
                int sy = popup.y + y;
                if ((x < popup.width - 4 && y < popup.height - 4) || skip.Contains(sx, sy) ||
                    !kWholeScreen.Contains(sx, sy)) {
                    continue;
                }
                int factor = ExpectedShadowFactor(x, y, popup.width, popup.height);
                std::uint32_t under = before.Pixel(sx, sy);
                std::uint32_t expected = factor == 0 ? under : ScaledPixel(under, factor);
                ++checked;
                if (!Near(shown.Pixel(sx, sy), expected)) {
                    wrong << " (" << x << "," << y << ")";
                }
            }
        }
        EXPECT_GT(checked, 2 * (popup.width + popup.height));
        EXPECT_EQ(wrong.str(), "")
            << "margin pixels not the darkened screen, popup at " << popup.x << "," << popup.y
            << " " << popup.width << "x" << popup.height << ", left out " << skip.x << "," << skip.y
            << " " << skip.width << "x" << skip.height;
    }
};

TEST_F(KestruneMenuFrames, FileAndTrayPopupsAreFramedAndShadowedAndExitLeavesNothing) {
    KestruneRun run;
    ASSERT_TRUE(run.Start("menu-frames"));
    Desktop().WaitActive(run.Window());
    // Away from the tray along the top, so that the tray popup opens over the root's picture.
    ASSERT_TRUE(run.MoveTo(600, 380));
    ScreenRect banner = run.Area(kestrune_controls::kBanner);
    banner.width = 300;
    banner.height = 100;

    // File hangs from its bar item. Its shadow falls partly on the banner, which goes on
    // animating under the popup while the shadow keeps the picture it was opened over: that
    // part is left out.
    Surface before = Desktop().Capture();
    Desktop().Key("alt+f");
    std::optional<ShownWindow> file = run.PopupMenu();
    ASSERT_TRUE(file) << "no File popup";
    EXPECT_TRUE(Desktop().IsUnmanagedPopupMenu(file->window));
    Surface shown = ShownFramed(*file, "framed-file-popup");
    ScreenRect popup = file->place;
    ExpectRing(shown, popup);
    // The joint: row 0 lies on the open item's last row; between the item's edges (dark
    // columns above it) it has the item's fill, and the dark border goes on right of it.
    EXPECT_EQ(At(shown, popup, 0, -1), DarkBorder()) << "the item's left edge";
    EXPECT_EQ(At(shown, popup, 0, 0), DarkBorder());
    int shut = 1;
    while (shut < popup.width - 4 && At(shown, popup, shut, 0) == JointColour()) {
        ++shut;
    }
    EXPECT_GT(shut, 10) << "no joint";
    EXPECT_EQ(At(shown, popup, shut, -1), DarkBorder())
        << "the joint ends at the item's right edge";
    EXPECT_EQ(At(shown, popup, shut - 1, -1), JointColour());
    for (int x = shut; x < popup.width - 4; ++x) {
        ASSERT_EQ(At(shown, popup, x, 0), DarkBorder()) << "top border at " << x;
    }
    // The popup takes no focus from the window: the bar's other item keeps the text colour of
    // an active window.
    ScreenRect help{popup.x + shut + 6, popup.y - 16, 30, 14};
    EXPECT_GT(CountPixels(shown, help, PixelOf(GetSysColor(COLOR_MENUTEXT))), 5);
    EXPECT_EQ(CountPixels(shown, help, PixelOf(GetSysColor(COLOR_BTNSHADOW))), 0);
    ExpectShadow(before, shown, popup, banner);
    Desktop().Key("Escape Escape");
    ASSERT_TRUE(Desktop().WaitUnmapped(file->window));

    // The tray popup opens over the desktop's picture, far from the bar: no joint.
    std::optional<ScreenRect> icon = Desktop().TrayIcon();
    ASSERT_TRUE(icon) << "no icon in the tray";
    Desktop().MovePointer(0, kWholeScreen.height - 1);
    ASSERT_TRUE(Desktop().WaitNoTip());
    before = Desktop().Capture();
    std::optional<ShownWindow> tray = run.OpenTrayMenu(*icon);
    ASSERT_TRUE(tray) << "no tray popup";
    EXPECT_TRUE(Desktop().IsUnmanagedPopupMenu(tray->window));
    shown = ShownFramed(*tray, "framed-tray-popup");
    ExpectRing(shown, tray->place);
    for (int x = 0; x < tray->place.width - 4; ++x) {
        ASSERT_EQ(At(shown, tray->place, x, 0), DarkBorder()) << "top border at " << x;
    }
    ExpectShadow(before, shown, tray->place, banner);
    Desktop().Key("Escape");
    ASSERT_TRUE(Desktop().WaitUnmapped(tray->window));

    // With the window closed to the tray, the popup is still the hidden window's and framed.
    // Its Exit, answered Yes: the process ends with status 0 and the tray is empty.
    run.ClickCloseButton();
    ASSERT_TRUE(Desktop().WaitWindowGone(kMainCaption));
    tray = run.OpenTrayMenu(*icon);
    ASSERT_TRUE(tray) << "no tray popup with the window hidden";
    shown = ShownFramed(*tray, "framed-tray-popup-window-hidden");
    ExpectRing(shown, tray->place);
    Desktop().Key("x");
    ASSERT_TRUE(Desktop().FindWindow("Exit"));
    Desktop().Key("y");
    EXPECT_EQ(run.WaitExit(), 0);
    EXPECT_TRUE(Desktop().WaitTrayEmpty());
}

} // namespace
