// tarvello's classes on the headless display: the hidden frame, the icon, the About box it
// opens and the box's buttons.
#include "../platform/registry/scratch_config.h"
#include "platform/afx/afx_resource_handle.h"
#include "platform/base/error_codes.h"
#include "platform/base/module_path.h"
#include "platform/display/headless/headless_display.h"
#include "platform/registry/autostart_entry.h"
#include "platform/registry/registry.h"
#include "platform/user/controls/control_api.h"
#include "platform/user/dialogs/dialog_api.h"
#include "platform/user/display_driver.h"
#include "tarvello/main_frame.h"
#include "tarvello/resident_app.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace {

constexpr UINT kIconId = 1;
constexpr int kExitButton = 1000;
constexpr int kAutostartButton = 1001;

HeadlessDisplay& Screen() {
    return *ActiveHeadlessDisplay();
}

// The About box when it is the thread's active window.
HWND ActiveAboutBox() {
    HWND active = GetActiveWindow();
    return active && GetDlgItem(active, kAutostartButton) ? active : nullptr;
}

void ClickControl(HWND dialog, int id) {
    RECT place{};
    GetWindowRect(GetDlgItem(dialog, id), &place);
    Screen().Click((place.left + place.right) / 2, (place.top + place.bottom) / 2);
}

// Runs the thread's messages until nothing has happened for a while. Every About box that
// comes up is counted and driven by the steps, one per tick, which should end by closing it
// (the box is modal, so the run goes on inside it meanwhile). Driven by a thread timer, which
// fires only when the running loop has nothing else to do, so each step sees the effects of
// the one before.
class AboutWatch {
public:
    using Step = std::function<void(HWND)>;
    explicit AboutWatch(std::vector<Step> steps) : m_steps(std::move(steps)) {
        Current() = this;
        m_timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, Tick);
    }
    ~AboutWatch() {
        KillTimer(nullptr, m_timer);
        Current() = nullptr;
    }
    AboutWatch(const AboutWatch&) = delete;
    AboutWatch& operator=(const AboutWatch&) = delete;

    void Run() {
        MSG message{};
        while (m_quietTicks < kQuietTicks && m_ticks < kMostTicks) {
            if (!GetMessageA(&message, nullptr, 0, 0)) {
                break;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }

    int m_opened = 0;
    std::vector<HWND> m_seen;

private:
    static AboutWatch*& Current() {
        static AboutWatch* current = nullptr;
        return current;
    }
    static void Tick(HWND, UINT, UINT_PTR, DWORD) {
        AboutWatch* watch = Current();
        if (!watch) {
            return;
        }
        ++watch->m_ticks;
        HWND about = ActiveAboutBox();
        if (!about) {
            ++watch->m_quietTicks;
            return;
        }
        watch->m_quietTicks = 0;
        if (watch->m_seen.empty() || watch->m_seen.back() != about) {
            ++watch->m_opened;
            watch->m_seen.push_back(about);
            watch->m_next = 0;
        }
        if (watch->m_next < watch->m_steps.size()) {
            watch->m_steps[watch->m_next++](about);
        } else if (++watch->m_idleInBox > kQuietTicks) {
            EndDialog(about, IDCANCEL); // the steps failed to close it: end the case, not hang
        }
    }

    static constexpr int kQuietTicks = 20;
    static constexpr int kMostTicks = 600;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    UINT_PTR m_timer = 0;
    int m_ticks = 0;
    int m_quietTicks = 0;
    int m_idleInBox = 0;
};

void Ok(HWND about) {
    PostMessageA(about, WM_COMMAND, IDOK, 0);
}

class ResidentTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_app.InitInstance());
        m_frame = static_cast<CMainFrame*>(m_app.m_pMainWnd);
        ASSERT_NE(m_frame, nullptr);
    }
    void TearDown() override {
        m_app.ExitInstance();
        if (m_frame && IsWindow(m_frame->m_hWnd)) {
            m_app.m_pMainWnd = nullptr;
            m_frame->DestroyWindow();
        }
    }
    bool IconPresent() const {
        for (const TrayIconDesc& icon : Screen().TrayIcons()) {
            if (icon.owner == m_frame->m_hWnd && icon.id == kIconId) {
                return true;
            }
        }
        return false;
    }

    ScratchConfig m_config;
    CResidentApp m_app;
    CMainFrame* m_frame = nullptr;
};

TEST_F(ResidentTest, StartUpMakesAHiddenFrameAndAddsTheIconWithItsTip) {
    EXPECT_TRUE(m_frame->IsKindOf(RUNTIME_CLASS(CMainFrame)));
    EXPECT_STREQ(RUNTIME_CLASS(CMainFrame)->m_lpszClassName, "CMainFrame");
    EXPECT_EQ(RUNTIME_CLASS(CMainFrame)->CreateObject(), nullptr);
    EXPECT_FALSE(IsWindowVisible(m_frame->m_hWnd));
    char title[8] = {};
    GetWindowTextA(m_frame->m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "1");
    EXPECT_NE(GetMenu(m_frame->m_hWnd), nullptr);
    EXPECT_EQ(m_frame->m_toolBar.GetCount(), 7);
    EXPECT_EQ(m_frame->m_statusBar.GetCount(), 4);
    EXPECT_EQ(::GetParent(m_frame->m_view.m_hWnd), m_frame->m_hWnd);
    EXPECT_TRUE(m_frame->m_view.GetExStyle() & WS_EX_CLIENTEDGE);
    EXPECT_FALSE(m_frame->m_view.GetStyle() & WS_BORDER);
    EXPECT_FALSE(m_frame->GetExStyle() & WS_EX_CLIENTEDGE);
    // Made without a name, the application is called by its title string.
    m_app.TakeTitleFromResources();
    EXPECT_STREQ(m_app.m_pszAppName, "1");

    const NOTIFYICONDATAA& data = m_app.m_trayData;
    EXPECT_EQ(data.cbSize, 88u);
    EXPECT_EQ(data.hWnd, m_frame->m_hWnd);
    EXPECT_EQ(data.uID, kIconId);
    EXPECT_EQ(data.uFlags, 7u);
    EXPECT_EQ(data.uCallbackMessage, RegisterWindowMessageA("YourTrayCallbackMessage"));
    EXPECT_NE(data.hIcon, nullptr);
    EXPECT_STREQ(data.szTip, "hello there");
    std::vector<TrayIconDesc> icons = Screen().TrayIcons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].owner, m_frame->m_hWnd);
    EXPECT_EQ(icons[0].id, kIconId);
    EXPECT_EQ(icons[0].tip, "hello there");
}

TEST_F(ResidentTest, ButtonDownsOpenTheAboutBoxAndOtherMouseMessagesDoNot) {
    struct Case {
        const char* name;
        std::vector<UINT> messages;
        int opened;
    };
    const std::vector<Case> cases{
        {"left down", {WM_LBUTTONDOWN, WM_LBUTTONUP}, 1},
        {"right down", {WM_RBUTTONDOWN, WM_RBUTTONUP}, 1},
        {"double-click", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}, 1},
        {"moves and ups", {WM_MOUSEMOVE, WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONDOWN}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AboutWatch watch({Ok});
        for (UINT message : c.messages) {
            ASSERT_TRUE(Screen().SendTrayMouse(m_frame->m_hWnd, kIconId, message));
        }
        watch.Run();
        EXPECT_EQ(watch.m_opened, c.opened);
        EXPECT_TRUE(IconPresent());
    }
}

TEST_F(ResidentTest, ClicksAndADoubleClickOnTheIconEachOpenOneAboutBox) {
    using Button = RawInputEvent::Button;
    struct Case {
        const char* name;
        bool doubleClick;
        Button button;
    };
    for (const Case& c :
         {Case{"left click", false, Button::Left}, Case{"right click", false, Button::Right},
          Case{"double-click", true, Button::Left}}) {
        SCOPED_TRACE(c.name);
        AboutWatch watch({Ok});
        ASSERT_TRUE(c.doubleClick ? Screen().DoubleClickTrayIcon(m_frame->m_hWnd, kIconId, c.button)
                                  : Screen().ClickTrayIcon(m_frame->m_hWnd, kIconId, c.button));
        watch.Run();
        EXPECT_EQ(watch.m_opened, 1);
    }
}

TEST_F(ResidentTest, OkAndEscapeCloseTheBoxAndTheProgramGoesOn) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "OK");
        bool closed = false;
        AboutWatch watch({[&](HWND about) {
            // Only the box may be seen: the frame and its children stay hidden.
            EXPECT_TRUE(IsWindowVisible(about));
            EXPECT_FALSE(IsWindowVisible(m_frame->m_hWnd));
            std::filesystem::create_directories(VELTRANE_ARTIFACTS_DIR);
            Screen().SaveSnapshot(VELTRANE_ARTIFACTS_DIR "/tarvello_about_headless.png");
            if (escape) {
                Screen().TypeKey(VK_ESCAPE);
            } else {
                ClickControl(about, IDOK);
            }
            closed = true;
        }});
        ASSERT_TRUE(Screen().SendTrayMouse(m_frame->m_hWnd, kIconId, WM_LBUTTONDOWN));
        watch.Run();
        EXPECT_TRUE(closed);
        ASSERT_EQ(watch.m_seen.size(), 1u);
        EXPECT_FALSE(IsWindow(watch.m_seen[0]));
        EXPECT_TRUE(IconPresent());
        EXPECT_TRUE(IsWindow(m_frame->m_hWnd));
    }
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(ResidentTest, AutostartPressedTwiceLeavesOneEntryStartingThisProgram) {
    auto autostart = [](HWND about) { ClickControl(about, kAutostartButton); };
    AboutWatch watch({autostart, autostart, [](HWND) { Screen().TypeKey(VK_ESCAPE); }});
    ASSERT_TRUE(Screen().SendTrayMouse(m_frame->m_hWnd, kIconId, WM_LBUTTONDOWN));
    watch.Run();
    EXPECT_EQ(watch.m_opened, 1);

    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(m_config.AutostartFolder())) {
        entries.push_back(entry.path());
    }
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].filename(), "veltrane.desktop");

    char self[4096] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    HKEY run = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                            0, KEY_READ, &run),
              ERROR_SUCCESS);
    BYTE data[512] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    EXPECT_EQ(RegQueryValueExA(run, "Veltrane", nullptr, &type, data, &size), ERROR_SUCCESS);
    RegCloseKey(run);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 256u);
    EXPECT_STREQ(reinterpret_cast<const char*>(data), self);

    // The entry's Exec line names this program, and nothing else.
    std::string entry = ReadFile(entries[0]);
    std::size_t exec = entry.find("\nExec=");
    ASSERT_NE(exec, std::string::npos);
    std::string line = entry.substr(exec + 6, entry.find('\n', exec + 1) - exec - 6);
    std::vector<std::string> arguments;
    ASSERT_TRUE(SplitExecLine(line, arguments)) << line;
    EXPECT_EQ(arguments, std::vector<std::string>{self});
}

// The texts of a window's children, one after another.
std::string ChildTexts(HWND window) {
    std::string texts;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char text[256] = {};
        GetWindowTextA(child, text, sizeof text);
        texts += text;
        texts += '\n';
    }
    return texts;
}

// Without the right to write the autostart folder nothing changes, and the user is told in an
// error box over the About box, which stays open.
TEST_F(ResidentTest, AutostartWithoutTheRightToWriteChangesNothingAndSaysSo) {
    std::filesystem::create_directories(m_config.AutostartFolder());
    MakeReadOnly(m_config.ConfigHome());
    PermissionsHonoured honoured;
    static std::string told;
    static HWND box = nullptr;
    told.clear();
    box = nullptr;
    // The error box runs a modal loop of its own inside the click: a timer of the thread reads
    // it and answers it there.
    UINT_PTR answer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, [](HWND, UINT, UINT_PTR, DWORD) {
        for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window;
             window = GetWindow(window, GW_HWNDNEXT)) {
            if (window != box && IsWindowVisible(window) && !GetDlgItem(window, kAutostartButton) &&
                GetDlgItem(window, IDOK)) {
                box = window;
                told = ChildTexts(window);
                PostMessageA(window, WM_COMMAND, IDOK, 0);
            }
        }
    });
    bool stillOpen = false;
    AboutWatch watch({[](HWND about) { ClickControl(about, kAutostartButton); },
                      [&](HWND about) {
                          stillOpen = ActiveAboutBox() == about;
                          Ok(about);
                      }});
    ASSERT_TRUE(Screen().SendTrayMouse(m_frame->m_hWnd, kIconId, WM_LBUTTONDOWN));
    watch.Run();
    KillTimer(nullptr, answer);
    EXPECT_EQ(watch.m_opened, 1);
    EXPECT_TRUE(stillOpen);
    EXPECT_NE(told.find("Cannot set program run on startup"), std::string::npos) << told;
    EXPECT_TRUE(std::filesystem::is_empty(m_config.AutostartFolder()));
}

TEST_F(ResidentTest, AboutCommandFromTheMenuOrToolbarReachesTheApplication) {
    AboutWatch watch({Ok});
    m_frame->PostMessage(WM_COMMAND, 57664, 0);
    watch.Run();
    EXPECT_EQ(watch.m_opened, 1);
}

TEST_F(ResidentTest, ExitInstanceTakesTheIconAway) {
    EXPECT_TRUE(IconPresent());
    m_app.ExitInstance();
    EXPECT_FALSE(IconPresent());
    EXPECT_EQ(m_app.m_trayData.uFlags, 0u);
}

// An orderly end (what the display makes of SIGTERM) asked for while the About box is open:
// the box goes, the message loop ends, and ExitInstance takes the icon away.
TEST_F(ResidentTest, QuitWhileTheAboutBoxIsOpenEndsThroughExitInstance) {
    HWND box = nullptr;
    AboutWatch watch({[&](HWND about) {
        box = about;
        PostQuitMessage(0);
    }});
    ASSERT_TRUE(Screen().SendTrayMouse(m_frame->m_hWnd, kIconId, WM_RBUTTONDOWN));
    EXPECT_EQ(m_app.Run(), 0);
    EXPECT_NE(box, nullptr);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_FALSE(IconPresent());
}

// Without its resources the frame cannot be made: start-up ends with FALSE, with no main
// window left to use and no icon.
TEST(ResidentStartTest, AFrameThatCannotBeMadeEndsStartUp) {
    std::size_t iconsBefore = Screen().TrayIcons().size();
    AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(0x5150)));
    CResidentApp app;
    BOOL started = app.InitInstance();
    AfxSetResourceHandle(nullptr);
    EXPECT_FALSE(started);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(Screen().TrayIcons().size(), iconsBefore);
    EXPECT_EQ(app.ExitInstance(), 0);
}

using ResidentDeathTest = ResidentTest;

TEST_F(ResidentDeathTest, ExitEndsTheProcessWithStatusZeroLeavingTheIcon) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            AboutWatch watch({[](HWND about) { ClickControl(about, kExitButton); }});
            Screen().SendTrayMouse(m_frame->m_hWnd, kIconId, WM_LBUTTONDOWN);
            watch.Run();
            std::exit(3); // the button did not end the process
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
