/*
 * Opens the about box and an error box on a headless display and checks their texts, picture,
 * outline and the ways to close them. DoModal blocks until the box ends, so the ModalScript is set
 * up beforehand; its steps run during the modal loop, read or photograph the box and finally end
 * it. What they find is kept in locals and checked after DoModal has returned.
 */
#include "kestrune/about_dialog.h"
#include "kestrune/message_box_error_reporter.h"
#include "kestrune/resources/kestrune_ids.h"
#include "platform/user/dialogs/message_box.h"
#include "tests/kestrune/window_test_support.h"
#include "tests/platform/user/dialogs/modal_script.h"

#include <cstdlib>

namespace {

using namespace window_test;

// The name given to the application here is the caption that the last test expects on the error
// box.
class AboutBoxTest : public testing::Test {
protected:
    CWinApp m_app{"kestrune"};
};

TEST_F(AboutBoxTest, WhiteBoxWithItsTextsAndTheEdgeCutOff) {
    CAboutDialog about;
    std::string caption, version, rights, maker, ok;
    COLORREF inside = 0, corner = 0, beneath = 0, edgeMiddle = 0;
    HBITMAP picture = nullptr;
    ModalScript script({
        [] {},
        [&] {
            HWND box = about.m_hWnd;
            caption = TextOf(box);
            version = ItemText(box, IDC_VERSION_LINE);
            rights = ItemText(box, IDC_RIGHTS_NOTICE);
            maker = ItemText(box, IDC_MAKER_LINK);
            ok = ItemText(box, IDOK);
            RECT window = ScreenRectOf(box);
            HeadlessDisplay& screen = ModalScript::Screen();
            Surface shot = screen.Snapshot();
            // Right of the picture and below the texts, above the OK button: the surface.
            POINT free = OnScreen(box, 100, 50);
            inside = ColorRefFromPixel(shot.Pixel(free.x, free.y));
            corner = ColorRefFromPixel(shot.Pixel(window.left, window.top));
            // A RECT's right and bottom lie one past the window, so bottom - 1 is its last row,
            // and 5 pixels beyond both is bare desktop to compare with.
            edgeMiddle =
                ColorRefFromPixel(shot.Pixel((window.left + window.right) / 2, window.bottom - 1));
            beneath = ColorRefFromPixel(shot.Pixel(window.right + 5, window.bottom + 5));
            for (HWND child = GetWindow(box, GW_CHILD); child;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                // Children that hold no bitmap answer with null, so the search goes on until the
                // first one that does.
                if (!picture) {
                    picture = reinterpret_cast<HBITMAP>(
                        SendMessageA(child, STM_GETIMAGE, IMAGE_BITMAP, 0));
                }
            }
            SaveScreenshot(screen, "about_box");
            ModalScript::Key(VK_ESCAPE);
        },
    });
    EXPECT_EQ(about.DoModal(), IDCANCEL);
    EXPECT_EQ(caption, "About Veltrane");
    EXPECT_EQ(version, "Veltrane Version 1.0");
    EXPECT_FALSE(rights.empty());
    EXPECT_EQ(maker, "Korvath Co LTD");
    EXPECT_EQ(ok, "OK");
    EXPECT_EQ(inside, RGB(255, 255, 255));
    EXPECT_NE(picture, nullptr);
    // Nothing of the box at its corner or on its outermost row: the desktop shows there.
    EXPECT_EQ(corner, beneath);
    EXPECT_EQ(edgeMiddle, beneath);
}

TEST_F(AboutBoxTest, OkAndTheCloseButtonEndTheBox) {
    for (int way = 0; way < 2; ++way) {
        CAboutDialog about;
        ModalScript script({
            [] {},
            [&] {
                if (way == 0) {
                    ModalScript::Key(VK_RETURN);
                } else {
                    // Posted rather than sent, so that the step returns before the close is
                    // handled.
                    PostMessageA(about.m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
                }
            },
        });
        EXPECT_EQ(about.DoModal(), way == 0 ? IDOK : IDCANCEL) << way;
    }
}

TEST_F(AboutBoxTest, ErrorsAppearAsMessageBoxesNamedAfterTheProgram) {
    CMessageBoxErrorReporter reporter;
    MessageBoxSeen seen;
    // The first step stays inside ReportError while the message box is up, so the second runs
    // nested in it. Return dismisses that box and lets the first step finish; the third then ends
    // the about box, which has to be the active window again.
    ModalScript script({
        [&] { reporter.ReportError("Frequency must range from 0 to 32767"); },
        [&] {
            seen = ReadMessageBox(GetActiveWindow());
            SaveScreenshot(ModalScript::Screen(), "error_message_box");
            ModalScript::Key(VK_RETURN);
        },
        [] { EndDialog(GetActiveWindow(), IDOK); },
    });
    // The reporter runs from inside a modal run, as it does in the program.
    CAboutDialog host;
    host.DoModal();
    EXPECT_EQ(seen.caption, "kestrune");
    EXPECT_EQ(seen.text, "Frequency must range from 0 to 32767");
    EXPECT_EQ(seen.icon, MessageBoxIcon(MB_ICONERROR));
    EXPECT_TRUE(script.Finished());
}

} // namespace
