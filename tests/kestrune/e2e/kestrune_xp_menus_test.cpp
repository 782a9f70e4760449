// kestrune's menus in the XP look on a real X desktop: the File popup, the system menu and the
// tray popup show the shaded icon column, the light text area and the framed highlight under
// the pointer, and the keyboard still reaches their items through the stored texts.
#include "platform/gdi/sys_colors.h"
#include "tests/kestrune/e2e/kestrune_desktop.h"
#include "xplook/hls_color.h"

#include <gtest/gtest.h>

namespace {

// A colour reference as the screen's pixels hold it.
std::uint32_t PixelOf(COLORREF colour) {
    return 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
}

// The program runs with the default (XP standard) scheme; these are its menu colours.
std::uint32_t IconColumn() {
    return PixelOf(ShadeColor(GetSysColor(COLOR_BTNFACE), 20, 0));
}
std::uint32_t TextArea() {
    return PixelOf(ShadeColor(GetSysColor(COLOR_BTNFACE), 75, 0));
}
std::uint32_t HighlightFill() {
    return PixelOf(ShadeColor(GetSysColor(COLOR_HIGHLIGHT), 70, -57));
}
std::uint32_t HighlightOutline() {
    return PixelOf(GetSysColor(COLOR_HIGHLIGHT));
}

// Points of a shown popup: its last item's icon column and text area, and a place on that
// item right of its (short) label where the pointer selects it.
struct PopupPoints {
    int columnX, textX, lastRowY;
};
PopupPoints PointsOf(const ScreenRect& popup) {
    return PopupPoints{popup.x + 10, popup.x + popup.width - 12, popup.y + popup.height - 10};
}

class KestruneXPMenus : public KestruneDesktopTest {
protected:
    // Waits for the popup to show the XP item look, saves it, and checks the column and text
    // area colours of its last item; then selects that item with the pointer and checks its
    // highlight.
    static void ExpectXPLook(const ShownWindow& popup, const std::string& shot) {
        PopupPoints at = PointsOf(popup.place);
        Surface shown = Desktop().ScreenshotWhen(shot, popup.place, [&](const Surface& screen) {
            return screen.Pixel(at.columnX, at.lastRowY) == IconColumn();
        });
        EXPECT_EQ(shown.Pixel(at.columnX, at.lastRowY), IconColumn()) << shot;
        EXPECT_EQ(shown.Pixel(at.textX, at.lastRowY), TextArea()) << shot;
        Desktop().MovePointer(at.textX, at.lastRowY);
        Surface selected =
            Desktop().ScreenshotWhen(shot + "-selected", popup.place, [&](const Surface& screen) {
                return screen.Pixel(at.textX, at.lastRowY) == HighlightFill();
            });
        EXPECT_EQ(selected.Pixel(at.textX, at.lastRowY), HighlightFill()) << shot;
        // The highlight's frame runs along the item's left edge, over the icon column.
        ScreenRect edge{popup.place.x, at.lastRowY - 3, 8, 6};
        EXPECT_GT(CountPixels(selected, edge, HighlightOutline()), 0) << shot;
    }
};

TEST_F(KestruneXPMenus, FilePopupSystemMenuAndTrayPopupInTheXPLookWithTheirKeys) {
    KestruneRun run;
    ASSERT_TRUE(run.Start("xp-menus"));
    Desktop().WaitActive(run.Window());

    // Alt+F opens File through the bar's stored texts; X asks the exit question, and No keeps
    // the program.
    Desktop().Key("alt+f");
    std::optional<ShownWindow> file = run.PopupMenu();
    ASSERT_TRUE(file) << "no File popup";
    ExpectXPLook(*file, "xp-file-popup");
    Desktop().Key("x");
    ASSERT_TRUE(Desktop().FindWindow("Exit")) << "X did not ask the exit question";
    Desktop().Key("Return"); // No is the default
    ASSERT_TRUE(Desktop().WaitWindowGone("Exit"));
    EXPECT_FALSE(run.WaitExit(0ms));

    // The system menu is converted too, and its mnemonics answer from the stored texts.
    // openbox keeps Alt+Space for its own window menu; a right click on the caption opens ours.
    std::optional<ScreenRect> frame = run.WindowRect();
    ASSERT_TRUE(frame);
    Desktop().Click(frame->x + 60, frame->y + 10, 3);
    std::optional<ShownWindow> system = run.PopupMenu();
    ASSERT_TRUE(system) << "no system menu";
    ExpectXPLook(*system, "xp-system-menu");
    Desktop().Key("a");
    unsigned long about = Desktop().FindWindow("About Veltrane");
    ASSERT_NE(about, 0u) << "A in the system menu did not open the About box";
    Desktop().WaitActive(about);
    Desktop().Key("Return");
    ASSERT_TRUE(Desktop().WaitWindowGone("About Veltrane"));

    // The tray popup, tracked for the main window: T stops the sweep and the sound goes.
    std::optional<ScreenRect> icon = Desktop().TrayIcon();
    ASSERT_TRUE(icon) << "no icon in the tray";
    ASSERT_TRUE(Desktop().WaitNoTip());
    std::optional<ShownWindow> tray = run.OpenTrayMenu(*icon);
    ASSERT_TRUE(tray) << "no tray popup";
    ExpectXPLook(*tray, "xp-tray-popup");
    std::size_t before = run.SoundLength();
    ASSERT_GT(run.Sound().Peak(before - std::min(before, run.Sound().SamplesIn(300)), before), 4000)
        << "no sweep before T";
    Desktop().Key("t");
    ASSERT_TRUE(Desktop().WaitUnmapped(tray->window));
    // The sink writes only what sounds, so silence is a file that ends quietly and stops
    // growing. The program answers a right click after it has handled Stop, which returns
    // once no worker can sound again: each popup opened and closed is a round trip after it.
    auto roundTrip = [&] {
        std::optional<ShownWindow> again = run.OpenTrayMenu(*icon);
        ASSERT_TRUE(again) << "no tray popup after T";
        Desktop().Key("Escape");
        ASSERT_TRUE(Desktop().WaitUnmapped(again->window));
    };
    roundTrip();
    std::size_t stoppedAt = run.SoundLength();
    WavTones wav = run.Sound();
    ASSERT_GT(stoppedAt, before);
    EXPECT_LT(wav.Peak(stoppedAt - wav.SamplesIn(0.25), stoppedAt), 100)
        << "the sound did not end in silence";
    roundTrip();
    EXPECT_EQ(run.SoundLength(), stoppedAt) << "the sweep went on after T";

    Desktop().WaitActive(run.Window());
    Desktop().Key("Escape");
    EXPECT_EQ(run.WaitExit(), 0);
}

} // namespace
