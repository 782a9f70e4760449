#pragma once

// The menu tests drive menus on the headless display as a user would. A menu loop runs inside
// the call that opened it, so the test's next input is given from the owner's WM_ENTERIDLE,
// which comes each time the loop has nothing left to do: one step per idle message. A loop
// that runs out of steps is ended, so that a fault fails the test instead of hanging it.

#include "platform/display/headless/headless_display.h"
#include "platform/menu/menu_api.h"
#include "user_test_support.h"

#include <deque>
#include <filesystem>
#include <functional>

class MenuTest : public WindowTest {
public:
    static std::deque<std::function<void()>>& Steps() {
        static std::deque<std::function<void()>> steps;
        return steps;
    }
    static int& ExtraIdles() {
        static int count = 0;
        return count;
    }

protected:
    void SetUp() override {
        WindowTest::SetUp();
        Steps().clear();
        ExtraIdles() = 0;
        Handler() = [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                           LRESULT* result) {
            if (message == WM_ENTERIDLE && wParam == MSGF_MENU) {
                RunNextStep();
                *result = 0;
                return true;
            }
            return m_handler && m_handler(window, message, wParam, lParam, result);
        };
    }

    static void RunNextStep() {
        if (Steps().empty()) {
            ++ExtraIdles();
            EndMenu();
            return;
        }
        auto step = std::move(Steps().front());
        Steps().pop_front();
        step();
    }

    HeadlessDisplay& Screen() {
        HeadlessDisplay* display = ActiveHeadlessDisplay();
        EXPECT_NE(display, nullptr);
        return *display;
    }

    // The centre of a menu item on the screen (a bar item of `window`, or a shown popup's).
    POINT ItemCentre(HWND window, HMENU menu, int position) {
        RECT rect{};
        EXPECT_TRUE(GetMenuItemRect(window, menu, static_cast<UINT>(position), &rect));
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    void ClickItem(HWND window, HMENU menu, int position) {
        POINT at = ItemCentre(window, menu, position);
        Screen().Click(at.x, at.y);
    }
    void Type(std::initializer_list<UINT> keys) {
        for (UINT key : keys) {
            Screen().TypeKey(key);
        }
    }
    void AltChord(UINT key) {
        Screen().KeyDown(VK_MENU);
        Screen().TypeKey(key);
        Screen().KeyUp(VK_MENU);
    }

    // The commands the window received, in order.
    std::vector<WPARAM> Commands(HWND window, UINT message = WM_COMMAND) {
        std::vector<WPARAM> result;
        for (const LoggedMessage& entry : Log()) {
            if (entry.window == window && entry.message == message) {
                result.push_back(entry.wParam);
            }
        }
        return result;
    }

    // The menu bar of the main window: "&File" and "&Help" with their items.
    struct MainMenu {
        HMENU bar;
        HMENU file;
        HMENU help;
    };
    static MainMenu BuildMainMenu() {
        MainMenu menu{CreateMenu(), CreatePopupMenu(), CreatePopupMenu()};
        AppendMenuA(menu.file, MF_STRING, 131, "&Start");
        AppendMenuA(menu.file, MF_STRING, 132, "S&top");
        AppendMenuA(menu.file, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu.file, MF_STRING, 3, "Test Sound");
        AppendMenuA(menu.file, MF_STRING, 4, "Stop Test");
        AppendMenuA(menu.file, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu.file, MF_STRING, 32778, "E&xit");
        AppendMenuA(menu.help, MF_STRING, 57664, "&About Veltrane...");
        AppendMenuA(menu.bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu.file), "&File");
        AppendMenuA(menu.bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu.help), "&Help");
        return menu;
    }

    // A dialog-like main window with the menu bar, active and painted.
    HWND MakeMainWindow(HMENU bar) {
        HWND window = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, 100,
                           100, 320, 220);
        SetMenu(window, bar);
        SetForegroundWindow(window);
        SetFocus(window);
        UpdateWindow(window);
        Pump();
        Log().clear();
        return window;
    }

    void SaveArtifact(const char* name) {
        std::string directory = VELTRANE_ARTIFACTS_DIR;
        std::filesystem::create_directories(directory);
        EXPECT_TRUE(Screen().SaveSnapshot(directory + "/" + name));
    }

    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> m_handler;
};
