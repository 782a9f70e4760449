/*
 * Runs the real main dialog on a headless display and works it as a user would, with clicks, keys
 * and posted commands. A test hands a list of steps to a modal script; DoModal blocks while the
 * steps run in turn, and their findings go into local variables that are checked after the dialog
 * has ended. Window handles are valid only inside the steps, so whatever needs the window is read
 * there. The last step must close the dialog, usually with Escape, or the run would not return.
 * The tone generator plays into a recording sink, and settings go to a scratch configuration.
 */
#include "kestrune/message_box_error_reporter.h"
#include "kestrune/resources/kestrune_ids.h"
#include "kestrune/sweeper_dialog.h"
#include "kestrune/system_tray.h"
#include "platform/afx/afx_pictures.h"
#include "platform/menu/menu_api.h"
#include "platform/registry/registry.h"
#include "platform/user/dialogs/message_box.h"
#include "settings/registry_access.h"
#include "settings/run_at_startup.h"
#include "settings/settings_keys.h"
#include "tests/kestrune/window_test_support.h"
#include "tests/platform/registry/scratch_config.h"
#include "tests/platform/user/dialogs/modal_script.h"
#include "tests/tone/recording_sink.h"
#include "tone/tone_generator.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

using namespace window_test;
using Steps = std::vector<ModalScript::Step>;

// The lower part's buttons and edits, shown only with the details.
constexpr int kDetailControls[] = {IDC_SET,        IDC_DEFAULTS,   IDC_TEST_SOUND, IDC_STOP_TEST,
                                   IDC_FREQUENCY1, IDC_FREQUENCY2, IDC_DELAY,      IDC_STEP};

// Holds one dialog with what it needs around it, and the helpers that turn user actions into
// script steps.
class SweeperDialogTest : public testing::Test {
protected:
    // The application object has to know its main window before the dialog runs, as it would in
    // the program itself.
    void SetUp() override { m_app.m_pMainWnd = &m_dialog; }

    HWND Window() const { return m_dialog.m_hWnd; }
    static HeadlessDisplay& Screen() { return ModalScript::Screen(); }

    // The script must exist before DoModal, which returns only when the dialog has ended. Steps
    // may capture the caller's locals by reference, since they have all run by the time this
    // returns. A dialog that closes too early leaves steps over and fails the Finished check.
    INT_PTR Run(Steps steps) {
        ModalScript script(std::move(steps));
        INT_PTR result = m_dialog.DoModal();
        EXPECT_TRUE(script.Finished());
        return result;
    }

    // A pointer click at the control's centre on the screen, not a message to the control. The
    // control must therefore be visible at that spot.
    void ClickItem(int id) const {
        POINT centre = CentreOf(ScreenRectOf(GetDlgItem(Window(), id)));
        Screen().Click(centre.x, centre.y);
    }

    // Typing as a user does: the field takes the focus with its text selected, then the keys.
    Steps TypeInto(int id, const std::string& text) const {
        // The range 0 to -1 selects the whole text, so the first key replaces what the field held.
        Steps steps{[this, id] {
            HWND field = GetDlgItem(Window(), id);
            SetFocus(field);
            SendMessageA(field, EM_SETSEL, 0, -1);
        }};
        for (char c : text) {
            // A character can stand for its key here because the codes of the digits 0 to 9 equal
            // their virtual key codes. Letters in lower case would not work this way.
            steps.push_back([c] { ModalScript::Key(static_cast<UINT>(c)); });
        }
        return steps;
    }

    // Chains lists of steps into one, so that typing, which takes a step for each key, can stand
    // between single steps.
    static Steps Join(std::initializer_list<Steps> parts) {
        Steps all;
        for (const Steps& part : parts) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }

    // Client size of the whole template in pixels, through the dialog's own base units.
    SIZE TemplateClientSize() const {
        // The template's size in dialog units. How many pixels that makes depends on the dialog's
        // font, so the dialog itself does the conversion and has to exist.
        RECT rect{0, 0, 207, 215};
        MapDialogRect(Window(), &rect);
        return SIZE{rect.right, rect.bottom};
    }

    // The order of the members counts: the generator is built from the sink and the reporter, and
    // the dialog from the generator and the tray. Each is constructed before its user and
    // destroyed after it.
    ScratchConfig m_scratch;
    CWinApp m_app{"kestrune"};
    CMessageBoxErrorReporter m_reporter;
    RecordingSink m_sink{3};
    CToneGenerator m_generator{m_sink, m_reporter};
    CSystemTray m_tray;
    CSweeperDialog m_dialog{m_generator, m_tray};
};

// Collects everything about the freshly opened window in one step and checks it after the run: the
// tray icon, the collapsed size, the shape, the fields, the mark and the first tone.
TEST_F(SweeperDialogTest, LaunchShowsTheCollapsedWindowWithTheStoredNumbersPlaying) {
    RECT window{}, client{};
    SIZE full{};
    COLORREF corners[2] = {}, desktop = 0, caption = 0;
    std::string fields[4], details;
    int check = -1;
    HANDLE mark = nullptr;
    bool detailsHidden = true;
    std::vector<TrayIconDesc> trayIcons;
    Run({[] {},
         [&] {
             HWND main = Window();
             GetWindowRect(main, &window);
             GetClientRect(main, &client);
             full = TemplateClientSize();
             Surface shot = Screen().Snapshot();
             corners[0] = ColorRefFromPixel(shot.Pixel(window.left, window.top));
             // The right and bottom edges of a window rectangle lie just outside it, hence the 1
             // taken off. Both corner pixels must show the desktop, which means the window's
             // corners are cut away.
             corners[1] = ColorRefFromPixel(shot.Pixel(window.right - 1, window.bottom - 1));
             desktop = ColorRefFromPixel(shot.Pixel(window.right + 20, window.bottom + 20));
             caption = ColorRefFromPixel(shot.Pixel(window.left + 1, window.top + 1));
             for (int i = 0; i < 4; ++i) {
                 // Relies on the four fields having consecutive ids, 1002 to 1005, in the order
                 // frequency 1, frequency 2, delay, step.
                 fields[i] = ItemText(main, IDC_FREQUENCY1 + i);
             }
             details = ItemText(main, IDC_DETAILS);
             check = static_cast<int>(IsDlgButtonChecked(main, IDC_RUN_AT_STARTUP));
             mark = GetPropA(main, m_app.m_pszExeName);
             trayIcons = Screen().TrayIcons();
             for (int id : kDetailControls) {
                 // The edits are still shown: they lie in the part cut off below.
                 if (id < IDC_FREQUENCY1) {
                     detailsHidden &= !IsWindowVisible(GetDlgItem(main, id));
                 }
             }
             SaveScreenshot(Screen(), "main_window_collapsed");
             ModalScript::Key(VK_ESCAPE);
         }});
    ASSERT_EQ(trayIcons.size(), 1u);
    EXPECT_EQ(trayIcons[0].id, 149u);
    EXPECT_EQ(trayIcons[0].callbackMessage, static_cast<UINT>(WM_USER + 10));
    EXPECT_EQ(trayIcons[0].tip, "Veltrane");
    EXPECT_EQ(client.right, full.cx);
    // The collapsed window keeps the full width and loses 122 pixels of height, the same amount
    // the details button adds back.
    EXPECT_EQ(client.bottom, full.cy - 122);
    EXPECT_EQ(corners[0], desktop);
    EXPECT_EQ(corners[1], desktop);
    EXPECT_NE(caption, desktop);
    EXPECT_EQ(fields[0], "16000");
    EXPECT_EQ(fields[1], "20000");
    EXPECT_EQ(fields[2], "500");
    EXPECT_EQ(fields[3], "10");
    EXPECT_EQ(details, "상세보기>>");
    EXPECT_EQ(check, 0);
    EXPECT_TRUE(detailsHidden);
    // The window carries a property named after the program with the value 1234, the mark that
    // sets it apart from other windows.
    EXPECT_EQ(reinterpret_cast<LPARAM>(mark), 1234);
    // Waits for the tone instead of looking at once, since nothing here ties the sound's progress
    // to that of the steps. The sink keeps its record after the dialog has ended.
    ASSERT_TRUE(m_sink.WaitForTones(1));
    EXPECT_EQ(m_sink.Tones().front().frequency, 16000u);
    std::string stored;
    EXPECT_TRUE(ReadRegistryString(HKEY_LOCAL_MACHINE, kSettingsKey, kFrequency2Value, stored));
    EXPECT_EQ(stored, "20000");
}

TEST_F(SweeperDialogTest, SystemMenuEndsWithTheAboutItemWhichOpensTheAboutBox) {
    int count = 0;
    UINT separatorState = 0, lastId = 0;
    char lastText[64] = {};
    std::string aboutCaption;
    Run({[&] {
             HMENU menu = GetSystemMenu(Window(), FALSE);
             count = GetMenuItemCount(menu);
             // The last two items are read by position: the separator is at count - 2 and the
             // About item at count - 1.
             separatorState = GetMenuState(menu, static_cast<UINT>(count - 2), MF_BYPOSITION);
             lastId = GetMenuItemID(menu, count - 1);
             GetMenuStringA(menu, static_cast<UINT>(count - 1), lastText, sizeof lastText,
                            MF_BYPOSITION);
             // Posted and not sent: the about box is modal, and a sent message would not return
             // until it closed, holding up the step that has to close it. The id is 16 because the
             // system uses the low four bits of this message's parameter itself, so an item's own
             // id must leave them clear.
             PostMessageA(Window(), WM_SYSCOMMAND, 16, 0);
         },
         [&] {
             aboutCaption = TextOf(GetActiveWindow());
             SaveScreenshot(Screen(), "about_box_over_main_window");
             // This Escape closes the about box, which is the active window now; the one in the
             // next step ends the main dialog.
             ModalScript::Key(VK_ESCAPE);
         },
         [] { ModalScript::Key(VK_ESCAPE); }});
    EXPECT_TRUE(separatorState & MF_SEPARATOR);
    EXPECT_EQ(lastId, 16u);
    EXPECT_STREQ(lastText, "&About Veltrane...");
    EXPECT_EQ(aboutCaption, "About Veltrane");
}

// Opens and closes the lower part and reads the window in each position. The colours are taken
// while it is open, because the rows looked at reach into the part that is cut off otherwise.
TEST_F(SweeperDialogTest, DetailsToggleGrowsShrinksAndRenames) {
    struct State {
        int height = 0;
        std::string text;
        bool shown = false;
    };
    // Makes a step that fills the given state. The state is captured by reference and must live
    // until the run is over.
    auto read = [this](State& state) {
        return [this, &state] {
            RECT rect;
            GetWindowRect(Window(), &rect);
            state.height = rect.bottom - rect.top;
            state.text = ItemText(Window(), IDC_DETAILS);
            state.shown = true;
            for (int id : kDetailControls) {
                // One hidden control is enough to turn the result false, so true means that all
                // eight are visible.
                state.shown &= IsWindowVisible(GetDlgItem(Window(), id)) != FALSE;
            }
        };
    };
    State collapsed, expanded, again;
    COLORREF top = 0, bottom = 0, lines[4] = {};
    int bottomRow = 0;
    Run({read(collapsed), [this] { ClickItem(IDC_DETAILS); }, read(expanded),
         [&] {
             RECT client;
             GetClientRect(Window(), &client);
             // The last row inside the client area, where the gradient has gone furthest from its
             // top colour.
             bottomRow = client.bottom - 1;
             HeadlessDisplay& screen = Screen();
             top = ScreenColour(screen, OnScreen(Window(), 2, 0));
             bottom = ScreenColour(screen, OnScreen(Window(), 2, bottomRow));
             // Each dividing line is two rows high, a grey one with a white one directly below it,
             // which gives an engraved look. Rows 205 and 206 form the first line, 274 and 275 the
             // second.
             lines[0] = ScreenColour(screen, OnScreen(Window(), 100, 205));
             lines[1] = ScreenColour(screen, OnScreen(Window(), 100, 206));
             lines[2] = ScreenColour(screen, OnScreen(Window(), 300, 274));
             lines[3] = ScreenColour(screen, OnScreen(Window(), 300, 275));
             SaveScreenshot(screen, "main_window_expanded");
         },
         [this] { ClickItem(IDC_DETAILS); }, read(again), [] { ModalScript::Key(VK_ESCAPE); }});
    EXPECT_EQ(expanded.height, collapsed.height + 122);
    EXPECT_EQ(expanded.text, "작게보기 <<");
    EXPECT_TRUE(expanded.shown);
    EXPECT_EQ(again.height, collapsed.height);
    // Not quite the first caption: the template's text has no space before the arrows, while the
    // one set on collapsing has.
    EXPECT_EQ(again.text, "상세보기 >>");
    EXPECT_FALSE(IsWindow(nullptr));
    // The gradient's rows: divisions truncate towards zero (row 322: 244 - 20, not 244 - 21).
    EXPECT_EQ(top, RGB(244, 243, 238));
    const int y = bottomRow;
    // Each channel falls from its top value in proportion to the row, with 371 as the divisor. For
    // row 322 the amounts taken off are 7728 / 371 = 20, 9016 / 371 = 24 and 17388 / 371 = 46,
    // which gives RGB(224, 219, 192).
    EXPECT_EQ(bottom, RGB(244 - (24 * y) / 371, 243 - (28 * y) / 371, 238 - (54 * y) / 371));
    EXPECT_EQ(lines[0], RGB(140, 140, 140));
    EXPECT_EQ(lines[1], RGB(255, 255, 255));
    EXPECT_EQ(lines[2], RGB(140, 140, 140));
    EXPECT_EQ(lines[3], RGB(255, 255, 255));
}

// The text beside the check box is a control of its own, and a click on it moves the mark there
// and back. The startup entry is not written, unlike after a click on the box's own command.
TEST_F(SweeperDialogTest, LabelClickFlipsTheCheckMarkOnly) {
    int afterFirst = -1, afterSecond = -1;
    bool autostartAfterFirst = true;
    Run({[this] { ClickItem(IDC_RUN_AT_STARTUP_LABEL); },
         [&] {
             afterFirst = static_cast<int>(IsDlgButtonChecked(Window(), IDC_RUN_AT_STARTUP));
             autostartAfterFirst = IsRunAtStartup();
             // A click elsewhere, so that the next one is not taken as a double-click.
             POINT surface = OnScreen(Window(), 5, 60);
             Screen().Click(surface.x, surface.y);
         },
         [this] { ClickItem(IDC_RUN_AT_STARTUP_LABEL); },
         [&] {
             afterSecond = static_cast<int>(IsDlgButtonChecked(Window(), IDC_RUN_AT_STARTUP));
             ModalScript::Key(VK_ESCAPE);
         }});
    EXPECT_EQ(afterFirst, 1);
    EXPECT_FALSE(autostartAfterFirst);
    EXPECT_EQ(afterSecond, 0);
}

// Stands in for the desktop's opener: records the address it was asked to open.
class RecordingOpener {
public:
    // Puts a small script named xdg-open into the folder and the folder at the front of PATH, so
    // that a program started from here finds the script before the desktop's own opener. Construct
    // it before the run that clicks the banner.
    explicit RecordingOpener(const std::string& folder)
        : m_record(folder + "/opened"),
          m_savedPath(std::getenv("PATH") ? std::getenv("PATH") : "") {
        const std::string script = folder + "/xdg-open";
        // The script writes to a temporary name and then renames it. The final name therefore
        // appears only with its content complete, and a waiting reader cannot catch a half-written
        // address.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << m_record << ".tmp'\nmv '"
                              << m_record << ".tmp' '" << m_record << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        setenv("PATH", (folder + ":" + m_savedPath).c_str(), 1);
    }
    // PATH belongs to the whole process, so it is put back for the tests that follow.
    ~RecordingOpener() { setenv("PATH", m_savedPath.c_str(), 1); }

    std::string WaitForAddress() const {
        // The opener runs as a separate process, so its record may come late. The wait lasts up to
        // 200 times 50 milliseconds, 10 seconds, after which a missing record gives an empty
        // string and fails the caller's comparison.
        for (int i = 0; i < 200 && !std::filesystem::exists(m_record); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::string line;
        std::ifstream(m_record) >> line;
        return line;
    }

private:
    std::string m_record;
    std::string m_savedPath;
};

TEST_F(SweeperDialogTest, BannerShowsTheHandAndOpensThePortal) {
    RecordingOpener opener(m_scratch.Top());
    HCURSOR overBanner = nullptr, overNotice = nullptr;
    Run({[this] {
             POINT centre = CentreOf(ScreenRectOf(GetDlgItem(Window(), IDC_BANNER)));
             Screen().MovePointer(centre.x, centre.y);
         },
         [&] {
             // Read one step after the pointer was moved, so that the dialog has had its turn to
             // set the shape.
             overBanner = Screen().CursorShape();
             POINT notice = CentreOf(ScreenRectOf(GetDlgItem(Window(), IDC_NOTICE)));
             Screen().MovePointer(notice.x, notice.y);
         },
         [&] {
             overNotice = Screen().CursorShape();
             ClickItem(IDC_BANNER);
         },
         [] { ModalScript::Key(VK_ESCAPE); }});
    EXPECT_EQ(overBanner, AfxLoadCursor(IDC_POINTING_HAND));
    EXPECT_NE(overNotice, overBanner);
    EXPECT_EQ(opener.WaitForAddress(), CSweeperDialog::kPortalAddress);
}

// The banner takes its picture's size from its template corner on, and the hand and the link
// follow the picture: its far corner lies well outside the template's banner area.
TEST_F(SweeperDialogTest, BannerTakesThePicturesSizeAndAnswersOverAllOfIt) {
    RecordingOpener opener(m_scratch.Top());
    RECT banner{};
    // The banner's place in the template, in dialog units: left 18, top 2, width 88, height 31.
    // Mapped to pixels in the first step, it gives the corner the picture must start at and the
    // far corner it must pass.
    RECT area{18, 2, 18 + 88, 2 + 31};
    POINT corner{}, farCorner{};
    HCURSOR atFarCorner = nullptr;
    Run({[&] {
             banner = ScreenRectOf(GetDlgItem(Window(), IDC_BANNER));
             MapDialogRect(Window(), &area);
             corner = OnScreen(Window(), area.left, area.top);
             farCorner = OnScreen(Window(), area.right, area.bottom);
             // The last pixel that still belongs to the banner, since its right and bottom edges
             // are exclusive.
             Screen().MovePointer(banner.right - 1, banner.bottom - 1);
         },
         [&] {
             atFarCorner = Screen().CursorShape();
             Screen().Click(banner.right - 1, banner.bottom - 1);
         },
         [] { ModalScript::Key(VK_ESCAPE); }});
    EXPECT_EQ(banner.left, corner.x);
    EXPECT_EQ(banner.top, corner.y);
    // 300 by 100 is the screen size of the animated picture itself, not a mapped size from the
    // template.
    EXPECT_EQ(banner.right - banner.left, 300);
    EXPECT_EQ(banner.bottom - banner.top, 100);
    EXPECT_GT(banner.right - 1, farCorner.x);
    EXPECT_GT(banner.bottom - 1, farCorner.y);
    EXPECT_EQ(atFarCorner, AfxLoadCursor(IDC_POINTING_HAND));
    EXPECT_EQ(opener.WaitForAddress(), CSweeperDialog::kPortalAddress);
}

TEST_F(SweeperDialogTest, SetTakesTypedNumbersInOrderAndRestartsTheSweep) {
    std::string shown[2];
    // Set is hidden until the details are open, so that click comes first. The frequencies are
    // then typed in the wrong order and must come back sorted in the fields, the store and the
    // sweep.
    Run(Join({{[this] { ClickItem(IDC_DETAILS); }},
              TypeInto(IDC_FREQUENCY1, "20000"),
              TypeInto(IDC_FREQUENCY2, "16000"),
              {[this] {
                   // Without this the first recorded tone would be the launch's own, which is
                   // 16000 too, and the restart would not be shown.
                   m_sink.Clear();
                   ClickItem(IDC_SET);
               },
               [&] {
                   shown[0] = ItemText(Window(), IDC_FREQUENCY1);
                   shown[1] = ItemText(Window(), IDC_FREQUENCY2);
                   ModalScript::Key(VK_ESCAPE);
               }}}));
    EXPECT_EQ(shown[0], "16000");
    EXPECT_EQ(shown[1], "20000");
    ASSERT_TRUE(m_sink.WaitForTones(1));
    EXPECT_EQ(m_sink.Tones().front().frequency, 16000u);
    std::string stored;
    EXPECT_TRUE(ReadRegistryString(HKEY_LOCAL_MACHINE, kSettingsKey, kFrequency1Value, stored));
    EXPECT_EQ(stored, "16000");
}

TEST_F(SweeperDialogTest, BadNumbersAreRefusedWithTheirMessages) {
    struct Case {
        const char* name;
        std::string typed;
        const char* message;
        UINT icon;
    };
    // Letters cannot be typed into a number field; they arrive as pasted text would.
    for (const Case& c :
         {Case{"message_box_integer", "abc", "Please enter an integer.", MB_ICONEXCLAMATION},
          Case{"message_box_range", "40000", "Frequency must range from 0 to 32767",
               MB_ICONERROR}}) {
        // Each case gets its own dialog instead of the fixture's, and the application's main
        // window is pointed at it for as long as it lives.
        CSweeperDialog dialog(m_generator, m_tray);
        m_app.m_pMainWnd = &dialog;
        MessageBoxSeen seen;
        int focus = 0;
        std::string keptDelay;
        ModalScript script({
            [&] { PostMessageA(dialog.m_hWnd, WM_COMMAND, IDC_DETAILS, 0); },
            [&] {
                SetDlgItemTextA(dialog.m_hWnd, IDC_FREQUENCY1, c.typed.c_str());
                // Posted because the refusal opens a modal message box. The step has to return so
                // that the next one can read the box and dismiss it.
                PostMessageA(dialog.m_hWnd, WM_COMMAND, IDC_SET, 0);
            },
            [&] {
                seen = ReadMessageBox(GetActiveWindow());
                SaveScreenshot(Screen(), c.name);
                ModalScript::Key(VK_RETURN);
            },
            [&] {
                focus = GetDlgCtrlID(GetFocus());
                keptDelay = ItemText(dialog.m_hWnd, IDC_DELAY);
                ModalScript::Key(VK_ESCAPE);
            },
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.name;
        EXPECT_EQ(seen.caption, "kestrune") << c.name;
        EXPECT_EQ(seen.text, c.message) << c.name;
        EXPECT_EQ(seen.icon, MessageBoxIcon(c.icon)) << c.name;
        // Only a text that is not an integer sends the focus back to its field; for the range
        // message the focus is not checked.
        if (c.icon == MB_ICONEXCLAMATION) {
            EXPECT_EQ(focus, IDC_FREQUENCY1);
        }
        EXPECT_EQ(keptDelay, "500") << c.name;
    }
    // The last case's dialog is gone by now, so the pointer must not be left on it.
    m_app.m_pMainWnd = &m_dialog;
}

// The Close button and the caption's close box both only hide the window, and the dialog keeps
// running. The command from the tray brings it back each time, and Escape is what ends the run,
// with IDCANCEL.
TEST_F(SweeperDialogTest, CloseHidesOpenShowsAndEscapeEndsTheRun) {
    bool afterButton = true, afterOpen = false, afterCaptionClose = true, foreground = false;
    INT_PTR result = Run({
        [this] { ClickItem(IDC_CLOSE); },
        [&] {
            afterButton = IsWindowVisible(Window());
            PostMessageA(Window(), WM_COMMAND, ID_TRAY_OPEN, 0);
        },
        [&] {
            afterOpen = IsWindowVisible(Window());
            // Showing the window is not enough: Open must also bring it to the front.
            foreground = GetForegroundWindow() == Window();
            PostMessageA(Window(), WM_SYSCOMMAND, SC_CLOSE, 0);
        },
        [&] {
            afterCaptionClose = IsWindowVisible(Window());
            PostMessageA(Window(), WM_COMMAND, ID_TRAY_OPEN, 0);
        },
        [] { ModalScript::Key(VK_ESCAPE); },
    });
    EXPECT_FALSE(afterButton);
    EXPECT_TRUE(afterOpen);
    EXPECT_TRUE(foreground);
    EXPECT_FALSE(afterCaptionClose);
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(SweeperDialogTest, ExitQuestionNoKeepsTheWindowYesEndsTheRun) {
    MessageBoxSeen seen;
    bool aliveAfterNo = false;
    Run({
        [this] { PostMessageA(Window(), WM_COMMAND, ID_APP_EXIT_QUESTION, 0); },
        [&] {
            seen = ReadMessageBox(GetActiveWindow());
            SaveScreenshot(Screen(), "message_box_exit");
            ModalScript::Key(VK_RETURN); // No is the default
        },
        [&] {
            aliveAfterNo = IsWindowVisible(Window()) != FALSE;
            PostMessageA(Window(), WM_COMMAND, ID_APP_EXIT_QUESTION, 0);
        },
        [] { ModalScript::Key('Y'); },
    });
    EXPECT_EQ(seen.caption, "Exit");
    EXPECT_EQ(seen.text, "Do you really want to exit program?");
    EXPECT_EQ(seen.icon, MessageBoxIcon(MB_ICONQUESTION));
    EXPECT_TRUE(aliveAfterNo);
    // The handle is cleared once the window has been destroyed, which shows that Yes really ended
    // it.
    EXPECT_EQ(m_dialog.m_hWnd, nullptr);
}

TEST_F(SweeperDialogTest, MenuUpdateChecksStartWhileSweepingAndStopOtherwise) {
    UINT start[2] = {}, stop[2] = {};
    Run({[&] {
             HMENU file = GetSubMenu(GetMenu(Window()), 0);
             // The check marks are refreshed when a menu is about to open. Sending that message by
             // hand gives the same refresh without a menu on the screen, and because it is sent,
             // the states read next are already up to date.
             SendMessageA(Window(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
             start[0] = GetMenuState(file, IDC_START, MF_BYCOMMAND) & MF_CHECKED;
             stop[0] = GetMenuState(file, IDC_STOP, MF_BYCOMMAND) & MF_CHECKED;
             ClickItem(IDC_STOP);
         },
         [&] {
             HMENU file = GetSubMenu(GetMenu(Window()), 0);
             SendMessageA(Window(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), 0);
             start[1] = GetMenuState(file, IDC_START, MF_BYCOMMAND) & MF_CHECKED;
             stop[1] = GetMenuState(file, IDC_STOP, MF_BYCOMMAND) & MF_CHECKED;
             ModalScript::Key(VK_ESCAPE);
         }});
    EXPECT_TRUE(start[0]);
    EXPECT_FALSE(stop[0]);
    EXPECT_FALSE(start[1]);
    EXPECT_TRUE(stop[1]);
}

TEST_F(SweeperDialogTest, MinimisingAndRestoringRepaintTheBackgroundAndKeepTheIcon) {
    bool iconic = false;
    COLORREF top = 0, line = 0;
    LRESULT bigIcon = 0, dragIcon = 0;
    // The details are opened first because row 205, checked after restoring, lies below the edge
    // of the collapsed window.
    Run({[this] { ClickItem(IDC_DETAILS); },
         [&] {
             // The parameter 1 asks for the large icon. The drag icon, which stands for a
             // minimised window, must be the same one.
             bigIcon = SendMessageA(Window(), WM_GETICON, 1, 0);
             dragIcon = SendMessageA(Window(), WM_QUERYDRAGICON, 0, 0);
             PostMessageA(Window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
         },
         [&] {
             iconic = IsIconic(Window()) != FALSE;
             ShowWindow(Window(), SW_RESTORE);
         },
         [&] {
             // Taken from the screen after the restore, so the background must really have been
             // painted again. The top row's colour and the line are those of the details test.
             top = ScreenColour(Screen(), OnScreen(Window(), 2, 0));
             line = ScreenColour(Screen(), OnScreen(Window(), 100, 205));
             ModalScript::Key(VK_ESCAPE);
         }});
    EXPECT_TRUE(iconic);
    EXPECT_EQ(top, RGB(244, 243, 238));
    EXPECT_EQ(line, RGB(140, 140, 140));
    EXPECT_EQ(reinterpret_cast<HICON>(bigIcon), AfxLoadIcon(IDR_MAINFRAME));
    EXPECT_EQ(reinterpret_cast<HICON>(dragIcon), AfxLoadIcon(IDR_MAINFRAME));
    EXPECT_NE(dragIcon, 0);
}

} // namespace
