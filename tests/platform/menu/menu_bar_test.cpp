/*
 * Drives a window's menu bar and system menu with simulated mouse and keyboard input and checks
 * the messages the window receives. A test queues steps that act while the menu is open, then
 * sends the click or keys that open it, and calls Pump. The steps must be queued before Pump, and
 * results are read after it from the message log. Where a test needs the window to answer a
 * message, it installs m_handler, which returns true for a message it has dealt with and false to
 * leave it to the usual handling.
 */
#include "menu_test_support.h"
#include "platform/gdi/gdi.h"

namespace {

class MenuBar : public MenuTest {
protected:
    // The base fixture is set up first, and the menu is built before the window because
    // MakeMainWindow takes the bar's handle.
    void SetUp() override {
        MenuTest::SetUp();
        m_menu = BuildMainMenu();
        m_window = MakeMainWindow(m_menu.bar);
    }

    // WM_INITMENUPOPUP as the window saw it: the popup and the lParam.
    std::vector<std::pair<HMENU, LPARAM>> InitPopups() {
        // Entries keep the order of the log, so index 1 is the second popup opened.
        std::vector<std::pair<HMENU, LPARAM>> result;
        for (const LoggedMessage& entry : Log()) {
            if (entry.window == m_window && entry.message == WM_INITMENUPOPUP) {
                result.emplace_back(reinterpret_cast<HMENU>(entry.wParam), entry.lParam);
            }
        }
        return result;
    }

    MainMenu m_menu{};
    HWND m_window = nullptr;
};

TEST_F(MenuBar, AClickOpensThePopupAndAClickOnAnItemSendsItsCommand) {
    // Stays false if the queued step never runs, so the check after Pump also proves that the step
    // was reached.
    bool shownWhileOpen = false;
    Steps().push_back([&] {
        HMENU file = m_menu.file;
        shownWhileOpen = GetMenuItemCount(file) == 7;
        ClickItem(m_window, file, 1); // "S&top"
    });
    ClickItem(m_window, m_menu.bar, 0);
    Pump();
    EXPECT_TRUE(shownWhileOpen);
    EXPECT_EQ(Commands(m_window), (std::vector<WPARAM>{132}));
    ASSERT_EQ(InitPopups().size(), 1u);
    EXPECT_EQ(InitPopups()[0].first, m_menu.file);
    // The low word is the popup's position on the bar, 0 for the first, and the high word is FALSE
    // because this is not the system menu.
    EXPECT_EQ(InitPopups()[0].second, MAKELPARAM(0, FALSE));
    EXPECT_EQ(ExtraIdles(), 0);
    std::vector<std::pair<WPARAM, LPARAM>> selects;
    for (const LoggedMessage& entry : Log()) {
        if (entry.window == m_window && entry.message == WM_MENUSELECT) {
            selects.emplace_back(entry.wParam, entry.lParam);
        }
    }
    // Three entries are needed so that the first, the last but one and the last are different
    // messages in the checks below.
    ASSERT_GE(selects.size(), 3u);
    // A bar title that opens a popup is reported by its position, 0 here, while a plain item is
    // reported by its command, 132 below.
    EXPECT_EQ(selects.front(), std::make_pair(MAKEWPARAM(0, MF_POPUP | MF_HILITE),
                                              reinterpret_cast<LPARAM>(m_menu.bar)));
    EXPECT_EQ(selects[selects.size() - 2],
              std::make_pair(MAKEWPARAM(132, MF_HILITE | MF_MOUSESELECT),
                             reinterpret_cast<LPARAM>(m_menu.file)));
    // Flags of 0xFFFF with a null menu handle are how WM_MENUSELECT announces that the menu has
    // closed.
    EXPECT_EQ(selects.back(), std::make_pair(MAKEWPARAM(0, 0xFFFF), LPARAM{0}))
        << "the menu closed";
    std::vector<UINT> loop = MessagesOf(m_window, {WM_ENTERMENULOOP, WM_INITMENU, WM_EXITMENULOOP});
    // Comparing whole vectors checks both the order and that each of the three messages came
    // exactly once.
    EXPECT_EQ(loop, (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENU, WM_EXITMENULOOP}));
}

TEST_F(MenuBar, AltFOpensTheFileMenuAndDownThenEnterRunsTheSecondItem) {
    // A popup opened from the keyboard already has its first item selected, so one Down reaches
    // the second, whose command is 132.
    Steps().push_back([&] { Type({VK_DOWN, VK_RETURN}); });
    AltChord('F');
    Pump();
    EXPECT_EQ(Commands(m_window), (std::vector<WPARAM>{132}));
    ASSERT_EQ(InitPopups().size(), 1u);
    EXPECT_EQ(InitPopups()[0].first, m_menu.file);
}

TEST_F(MenuBar, ALoneAltOrF10SelectsTheBarAndDownOpensTheFirstPopup) {
    for (bool f10 : {false, true}) {
        // The window and menu are kept for both passes, so the log is emptied to count only this
        // pass's messages.
        Log().clear();
        Steps().push_back([&] { Type({VK_RIGHT}); });
        Steps().push_back([&] { Type({VK_DOWN, VK_DOWN, VK_RETURN}); });
        f10 ? Screen().TypeKey(VK_F10) : Screen().TypeKey(VK_MENU);
        Pump();
        // Right moves to "&Help" while nothing is open; Down opens it on its first item.
        EXPECT_EQ(Commands(m_window), (std::vector<WPARAM>{57664})) << (f10 ? "F10" : "Alt");
        ASSERT_EQ(InitPopups().size(), 1u);
        EXPECT_EQ(InitPopups()[0].first, m_menu.help);
    }
}

TEST_F(MenuBar, RightFromTheFileMenuOpensHelpAndEscapeTwiceClosesWithoutACommand) {
    Steps().push_back([&] { Type({VK_RIGHT}); });
    // The first Escape closes the popup and returns to the bar; the second leaves the bar and ends
    // the loop.
    Steps().push_back([&] { Type({VK_ESCAPE, VK_ESCAPE}); });
    AltChord('F');
    Pump();
    EXPECT_TRUE(Commands(m_window).empty());
    ASSERT_EQ(InitPopups().size(), 2u);
    EXPECT_EQ(InitPopups()[1].first, m_menu.help);
    // Moving from one popup to the next stays within the same menu loop, so there is one exit
    // although two popups were opened.
    EXPECT_EQ(Count(m_window, WM_EXITMENULOOP), 1);
}

// The grab follows what is drawn: the frame while only the bar is selected, the open popup
// once one opens (it may lie outside the frame), none after the loop.
TEST_F(MenuBar, TheGrabMovesFromTheFrameToTheOpenPopupAndBack) {
    // Filled once per step. F10 selects the bar and gives grabs[0], Down opens a popup and gives
    // grabs[1], Escape returns to the bar and gives grabs[2], and the last Escape ends the loop.
    std::vector<HWND> grabs;
    auto note = [&] { grabs.push_back(Screen().InputGrab()); };
    Steps().push_back([&] {
        note();
        Type({VK_DOWN});
    });
    Steps().push_back([&] {
        note();
        Type({VK_ESCAPE});
    });
    Steps().push_back([&] {
        note();
        Type({VK_ESCAPE});
    });
    Screen().TypeKey(VK_F10);
    Pump();
    ASSERT_EQ(grabs.size(), 3u);
    EXPECT_EQ(grabs[0], m_window);
    EXPECT_NE(grabs[1], m_window);
    EXPECT_NE(grabs[1], nullptr);
    EXPECT_EQ(grabs[2], m_window);
    EXPECT_EQ(Screen().InputGrab(), nullptr);
    EXPECT_EQ(ExtraIdles(), 0);
}

TEST_F(MenuBar, TheUpdatePassPutsCheckMarksThatThePopupShows) {
    // WM_INITMENUPOPUP arrives before the popup is displayed, so marks set here are visible the
    // first time it is drawn. Returning false lets the usual handling go on.
    m_handler = [&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT*) {
        if (message == WM_INITMENUPOPUP) {
            auto popup = reinterpret_cast<HMENU>(wParam);
            CheckMenuItem(popup, 131, MF_BYCOMMAND | MF_CHECKED);
            CheckMenuItem(popup, 132, MF_BYCOMMAND | MF_UNCHECKED);
        }
        return false;
    };
    int markPixels = 0;
    Steps().push_back([&] {
        RECT item{};
        ASSERT_TRUE(GetMenuItemRect(m_window, m_menu.file, 0, &item));
        Surface screen = Screen().Snapshot();
        std::uint32_t wanted = PixelFromColorRef(GetSysColor(COLOR_MENUTEXT));
        for (int y = item.top; y < item.bottom; ++y) {
            // Only the 20 leftmost columns are searched, because the label to their right may use
            // the same menu text colour and would be counted too.
            for (int x = item.left; x < item.left + 20; ++x) {
                markPixels += screen.Pixel(x, y) == wanted;
            }
        }
        SaveArtifact("menu_bar_popup.png");
        // Closes the popup and then the bar, so that the menu loop can end.
        Type({VK_ESCAPE, VK_ESCAPE});
    });
    ClickItem(m_window, m_menu.bar, 0);
    Pump();
    EXPECT_GT(markPixels, 10) << "a check mark is drawn in the check column of \"&Start\"";
    EXPECT_EQ(GetMenuState(m_menu.file, 131, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
}

TEST_F(MenuBar, MnemonicsRunItemsAndOtherLettersGoToTheOwnerAsMenuChar) {
    // For the mnemonics 'T' and 'X' the answer is not used, as no WM_MENUCHAR is expected. The two
    // 'Q' rows send the same key, and the answer alone decides between command 3 and no command.
    struct Case {
        UINT key;
        LRESULT answer; // to WM_MENUCHAR
        std::vector<WPARAM> commands;
        int menuChars;
    };
    const Case cases[] = {
        {'T', 0, {132}, 0},
        {'X', 0, {32778}, 0},
        {'Q', MAKELRESULT(3, MNC_EXECUTE), {3}, 1},
        {'Q', MAKELRESULT(0, MNC_CLOSE), {}, 1},
    };
    for (const Case& test : cases) {
        Log().clear();
        WPARAM menuCharFlags = 0;
        LPARAM menuCharMenu = 0;
        // Replaced on each pass, because it captures that pass's local variables by reference.
        m_handler = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
            if (message != WM_MENUCHAR) {
                return false;
            }
            menuCharFlags = HIWORD(wParam);
            menuCharMenu = lParam;
            *result = test.answer;
            return true;
        };
        Steps().push_back([&] { Type({test.key}); });
        // Closes the menu if the key left it open.
        Steps().push_back([&] { Type({VK_ESCAPE, VK_ESCAPE}); });
        AltChord('F');
        Pump();
        // A key that runs an item has already ended the loop, which can leave the Escape step
        // unused. It must not carry over into the next case.
        Steps().clear();
        EXPECT_EQ(Commands(m_window), test.commands) << static_cast<char>(test.key);
        EXPECT_EQ(Count(m_window, WM_MENUCHAR), test.menuChars);
        if (test.menuChars > 0) {
            EXPECT_EQ(menuCharFlags, MF_POPUP);
            EXPECT_EQ(menuCharMenu, reinterpret_cast<LPARAM>(m_menu.file));
        }
    }
}

TEST_F(MenuBar, TheSystemMenuSendsAnAppendedCommandAsASystemCommand) {
    HMENU system = GetSystemMenu(m_window, FALSE);
    AppendMenuA(system, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(system, MF_STRING, 16, "&About Veltrane...");
    m_handler = [&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
        // The low four bits of a WM_SYSCOMMAND wParam are reserved for the system, so they are
        // masked off before comparing. The command 16 is 0x10 and survives the mask.
        if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == 16) {
            *result = 0;
            return true; // the window runs its About box here
        }
        return false;
    };
    // The system menu starts with five items, so the separator lands at position 5 and the new
    // command at 6.
    Steps().push_back([&] { ClickItem(m_window, system, 6); });
    // Alt is held down while Space is typed, which makes the chord that opens the system menu.
    Screen().KeyDown(VK_MENU);
    Screen().TypeKey(VK_SPACE);
    Screen().KeyUp(VK_MENU);
    Pump();
    // Looks at the last one, since opening the menu from the keyboard can itself send a
    // WM_SYSCOMMAND first.
    EXPECT_EQ(Commands(m_window, WM_SYSCOMMAND).back(), 16u);
    ASSERT_EQ(InitPopups().size(), 1u);
    EXPECT_EQ(InitPopups()[0].first, system);
    EXPECT_EQ(HIWORD(InitPopups()[0].second), TRUE) << "the system-menu flag";
    EXPECT_TRUE(IsWindow(m_window));
}

TEST_F(MenuBar, TheSystemMenuCloseItemClosesTheWindowThroughTheDefaultHandling) {
    HMENU system = GetSystemMenu(m_window, FALSE);
    Steps().push_back([&] {
        EXPECT_EQ(GetMenuState(system, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
        // Position 4 is SC_CLOSE, after Restore, Move, Minimize and a separator.
        ClickItem(m_window, system, 4);
    });
    RECT rect{};
    GetWindowRect(m_window, &rect);
    Screen().Click(rect.left + 10, rect.top + 10); // the icon at the caption's left
    Pump();
    // No handler is installed here, so the default treatment of SC_CLOSE has to turn the command
    // into WM_CLOSE.
    EXPECT_EQ(Count(m_window, WM_CLOSE), 1);
}

} // namespace
