// The X11 display under a real X server and window manager: what a user sees and does with
// the layer's windows, checked from outside with the desktop's own tools.

#include "platform/display/choice/chosen_display.h"
#include "platform/display/x11/x11_window_lookup.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/icons.h"
#include "platform/gdi/regions.h"
#include "platform/menu/menu_api.h"
#include "platform/user/controls/control_api.h"
#include "platform/user/display_driver.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/position_api.h"
#include "platform/user/virtual_keys.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"
#include "tests/platform/user/message_pump.h"
#include "x_client.h"
#include "x_session.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <regex>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint32_t kDialogPixel = 0xFFC83C28u;
constexpr std::uint32_t kPopupPixel = 0xFF2850C8u;
constexpr int kButtonId = 77;
constexpr UINT_PTR kMenuTimeout = 99;

struct Logged {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Logged>& Log() {
    static std::vector<Logged> log;
    return log;
}

std::function<void(HWND, UINT, WPARAM)>& OnMessage() {
    static std::function<void(HWND, UINT, WPARAM)> handler;
    return handler;
}

LRESULT TestProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back(Logged{window, message, wParam, lParam});
    if (OnMessage()) {
        OnMessage()(window, message, wParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool Logs(HWND window, UINT message, WPARAM wParam) {
    for (const Logged& entry : Log()) {
        if (entry.window == window && entry.message == message && entry.wParam == wParam) {
            return true;
        }
    }
    return false;
}

// What xwininfo says of a window: position on the root, size and map state.
struct XWindowInfo {
    int x = -1;
    int y = -1;
    int width = -1;
    int height = -1;
    std::string mapState;
    bool overrideRedirect = false;
};

std::vector<std::string> Split(const std::string& script) {
    std::istringstream words(script);
    std::vector<std::string> argv;
    std::string word;
    while (words >> word) {
        argv.push_back(word);
    }
    return argv;
}

int Field(const std::string& text, const std::string& name) {
    std::smatch match;
    if (std::regex_search(text, match, std::regex(name + ":\\s+(-?\\d+)"))) {
        return std::stoi(match[1]);
    }
    return -1;
}

// The window manager's active window, as any desktop tool sees it.
unsigned long ActiveXWindow() {
    std::smatch match;
    std::string text = Session().Run({"xprop", "-root", "_NET_ACTIVE_WINDOW"});
    if (std::regex_search(text, match, std::regex("window id # (0x[0-9a-f]+)"))) {
        return std::stoul(match[1], nullptr, 16);
    }
    return 0;
}

class X11DisplayTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SessionRunning()) << Session().Error();
        ASSERT_TRUE(IsX11DisplayRunning());
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = TestProc;
        windowClass.lpszClassName = "X11Test";
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.hbrBackground = CreateSolidBrush(ColorRefFromPixel(kDialogPixel));
        RegisterClassA(&windowClass);
        windowClass.lpszClassName = "X11TestPopup";
        windowClass.hbrBackground = CreateSolidBrush(ColorRefFromPixel(kPopupPixel));
        RegisterClassA(&windowClass);
        RegisterStandardControls();
        Log().clear();
        OnMessage() = nullptr;
    }

    void TearDown() override {
        OnMessage() = nullptr;
        if (m_buttonHeld) {
            Session().MouseUp(1); // a test that failed mid-drag leaves the next one a free mouse
        }
        for (HWND window : m_windows) {
            if (IsWindow(window)) {
                DestroyWindow(window);
            }
        }
        Pump();
        if (m_input.joinable()) {
            m_input.join();
        }
    }

    HWND MakeWindow(DWORD exStyle, DWORD style, RECT rect, HWND owner = nullptr,
                    const char* title = "Test dialog", const char* className = "X11Test") {
        HWND window = CreateWindowExA(exStyle, className, title, style, rect.left, rect.top,
                                      rect.right - rect.left, rect.bottom - rect.top, owner,
                                      nullptr, nullptr, nullptr);
        m_windows.push_back(window);
        return window;
    }

    static HWND MakeChild(HWND parent, const char* className, DWORD style, RECT rect, int id) {
        return CreateWindowExA(0, className, "Go", style, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }

    HWND MakeDialog(RECT rect) {
        return MakeWindow(WS_EX_APPWINDOW, WS_POPUP | WS_CAPTION | WS_SYSMENU, rect);
    }

    static void Pump() { PumpMessages(); }

    static bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
        return PumpMessagesUntil(done, std::chrono::milliseconds(timeoutMs));
    }

    // Runs an xdotool script in the background while the test keeps the queue moving.
    void Input(const std::string& script) {
        if (m_input.joinable()) {
            m_input.join();
        }
        m_input = std::thread([script] { Session().Xdotool(Split(script)); });
    }

    static std::string Id(HWND window) { return std::to_string(X11WindowOf(window)); }

    static XWindowInfo Info(HWND window) { return InfoOf(X11WindowOf(window)); }

    static XWindowInfo InfoOf(unsigned long xwindow) {
        std::string text = Session().Run({"xwininfo", "-id", std::to_string(xwindow)});
        XWindowInfo info;
        info.x = Field(text, "Absolute upper-left X");
        info.y = Field(text, "Absolute upper-left Y");
        info.width = Field(text, "Width");
        info.height = Field(text, "Height");
        std::smatch match;
        if (std::regex_search(text, match, std::regex("Map State:\\s+(\\w+)"))) {
            info.mapState = match[1];
        }
        info.overrideRedirect = text.find("Override Redirect State: yes") != std::string::npos;
        return info;
    }

    static bool Viewable(HWND window) { return Info(window).mapState == "IsViewable"; }

    static std::string Property(HWND window, const std::string& name) {
        return Session().Run({"xprop", "-id", Id(window), name});
    }

    // Shows a painted dialog and waits until the window manager has mapped it.
    HWND ShowDialog(RECT rect) {
        HWND dialog = MakeDialog(rect);
        ShowWindow(dialog, SW_SHOW);
        EXPECT_TRUE(PumpUntil([&] { return Viewable(dialog); }))
            << Session().Run({"xwininfo", "-id", Id(dialog)});
        return dialog;
    }

    // Tracks a two-item popup for `owner` and returns the chosen command; `onOpen` runs once,
    // when the menu is up and its loop waits for input. A menu still open after 20 s is ended
    // and `timedOut` set.
    static UINT TrackTestMenu(HWND owner, POINT at, const std::function<void()>& onOpen,
                              bool* timedOut) {
        HMENU menu = CreatePopupMenu();
        AppendMenuA(menu, MF_STRING, 101, "&First");
        AppendMenuA(menu, MF_STRING, 102, "&Second");
        bool opened = false;
        OnMessage() = [&](HWND, UINT message, WPARAM wParam) {
            if (message == WM_ENTERIDLE && wParam == MSGF_MENU && !opened) {
                opened = true;
                onOpen();
            } else if (message == WM_TIMER && wParam == kMenuTimeout) {
                *timedOut = true;
                EndMenu();
            }
        };
        SetTimer(owner, kMenuTimeout, 20000, nullptr);
        BOOL chosen =
            TrackPopupMenu(menu, TPM_RETURNCMD | TPM_LEFTALIGN, at.x, at.y, 0, owner, nullptr);
        KillTimer(owner, kMenuTimeout);
        OnMessage() = nullptr;
        DestroyMenu(menu);
        return static_cast<UINT>(chosen);
    }

    std::vector<HWND> m_windows;
    std::thread m_input;
    bool m_buttonHeld = false;
};

TEST_F(X11DisplayTest, DialogMapsAtItsSizeAndItsRegionCutsTheCorners) {
    std::optional<Surface> before = Session().Screenshot("x11/dialog_before");
    ASSERT_TRUE(before);
    HWND dialog = MakeDialog(RECT{120, 100, 360, 260});
    SetWindowRgn(dialog, CreateRoundRectRgn(0, 0, 241, 161, 40, 40), TRUE);
    ShowWindow(dialog, SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return Viewable(dialog); }));
    XWindowInfo info = Info(dialog);
    EXPECT_EQ(info.x, 120);
    EXPECT_EQ(info.y, 100);
    EXPECT_EQ(info.width, 240);
    EXPECT_EQ(info.height, 160);
    EXPECT_FALSE(info.overrideRedirect);

    // Mapped is not yet painted: the pixels follow the map.
    std::optional<Surface> shot;
    ASSERT_TRUE(PumpUntil([&] {
        shot = Session().Screenshot("x11/dialog_shaped");
        return shot && shot->Pixel(240, 180) == kDialogPixel;
    }));
    EXPECT_EQ(shot->Pixel(125, 240), kDialogPixel) << "inside the rounding";
    struct Corner {
        int x, y;
    };
    for (Corner corner : {Corner{120, 100}, Corner{359, 100}, Corner{120, 259}, Corner{359, 259}}) {
        EXPECT_EQ(shot->Pixel(corner.x, corner.y), before->Pixel(corner.x, corner.y))
            << "corner " << corner.x << "," << corner.y << " should show the root";
    }

    // The layer's own read-back sees the same screen.
    Surface read;
    ASSERT_TRUE(Display().ReadScreen(RECT{110, 90, 370, 270}, read));
    EXPECT_EQ(read.Pixel(130, 90), kDialogPixel);
    EXPECT_EQ(read.Pixel(10, 10), before->Pixel(120, 100));
}

TEST_F(X11DisplayTest, TakesAClickAndTypedKeys) {
    HWND dialog = ShowDialog(RECT{100, 80, 340, 240});
    POINT client{0, 0};
    ClientToScreen(dialog, &client);
    Input("mousemove " + std::to_string(client.x + 30) + " " + std::to_string(client.y + 40) +
          " click 1");
    ASSERT_TRUE(PumpUntil([&] {
        for (const Logged& entry : Log()) {
            if (entry.window == dialog && entry.message == WM_LBUTTONUP) {
                return true;
            }
        }
        return false;
    }));
    for (const Logged& entry : Log()) {
        if (entry.window == dialog && entry.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(LOWORD(entry.lParam), 30);
            EXPECT_EQ(HIWORD(entry.lParam), 40);
        }
    }

    Input("type --delay 30 k7");
    ASSERT_TRUE(PumpUntil([&] { return Logs(dialog, WM_CHAR, '7'); }));
    EXPECT_TRUE(Logs(dialog, WM_KEYDOWN, 'K'));
    EXPECT_TRUE(Logs(dialog, WM_KEYDOWN, '7'));
    EXPECT_TRUE(Logs(dialog, WM_CHAR, 'k'));
    EXPECT_TRUE(Logs(dialog, WM_KEYUP, 'K'));
}

// The window manager runs the drag (its grab takes the release, which the layer never sees);
// the layer follows the window's new place and the next click is a plain click.
TEST_F(X11DisplayTest, MovesByItsCaptionThroughTheWindowManager) {
    HWND dialog = ShowDialog(RECT{100, 80, 340, 240});
    HWND button = MakeChild(dialog, "BUTTON", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                            RECT{20, 20, 100, 50}, kButtonId);
    // The layer's own move loop would wait for a release that comes only after this test's
    // next steps: it is ended at once, and the test fails below instead of hanging.
    OnMessage() = [dialog](HWND window, UINT message, WPARAM) {
        if (window == dialog && message == WM_ENTERSIZEMOVE) {
            PostMessageA(dialog, WM_CANCELMODE, 0, 0);
        }
    };
    POINT client{0, 0};
    ClientToScreen(dialog, &client);
    int grabX = 150;
    int grabY = (80 + client.y) / 2;
    ASSERT_TRUE(Session().MouseMove(grabX, grabY));
    m_buttonHeld = Session().MouseDown(1);
    ASSERT_TRUE(m_buttonHeld);
    ASSERT_TRUE(PumpUntil([&] { return Logs(dialog, WM_SYSCOMMAND, SC_MOVE + HTCAPTION); }));
    ASSERT_FALSE(Logs(dialog, WM_ENTERSIZEMOVE, 0)) << "the layer ran the move itself";
    EXPECT_FALSE(IsKeyDown(VK_LBUTTON)) << "the press now belongs to the window manager";
    // The manager takes the pointer when it gets to the request; motion before that is ours
    // and moves nothing, so the pointer goes on moving until the window follows. (Probing for
    // the manager's grab with a grab of our own could make its grab fail.)
    int step = 0;
    ASSERT_TRUE(PumpUntil(
        [&] {
            Session().MouseMove(grabX + 60 - (++step % 2), grabY + 40);
            Session().MouseMove(grabX + 60, grabY + 40);
            XWindowInfo info = Info(dialog);
            return info.x == 160 && info.y == 120;
        },
        20000))
        << "the window manager did not move the window";
    ASSERT_TRUE(Session().MouseUp(1));
    m_buttonHeld = false;
    ASSERT_TRUE(PumpUntil([&] {
        RECT rect{};
        GetWindowRect(dialog, &rect);
        return rect.left == 160 && rect.top == 120;
    })) << "the layer did not follow the drag";
    XWindowInfo info = Info(dialog);
    RECT rect{};
    GetWindowRect(dialog, &rect);
    EXPECT_EQ(rect.left, info.x);
    EXPECT_EQ(rect.top, info.y);
    EXPECT_EQ(rect.right - rect.left, info.width);
    EXPECT_EQ(rect.bottom - rect.top, info.height);
    EXPECT_TRUE(Logs(dialog, WM_MOVE, 0));
    EXPECT_FALSE(IsKeyDown(VK_LBUTTON));
    Session().Screenshot("x11/dialog_moved");

    Log().clear();
    ASSERT_TRUE(Session().MouseMove(rect.left + 150, rect.bottom - 20));
    ASSERT_TRUE(PumpUntil([&] {
        return std::any_of(Log().begin(), Log().end(), [&](const Logged& entry) {
            return entry.window == dialog && entry.message == WM_MOUSEMOVE;
        });
    }));
    for (const Logged& entry : Log()) {
        if (entry.message == WM_MOUSEMOVE) {
            EXPECT_EQ(entry.wParam & MK_LBUTTON, 0u) << "the left button still counts as held";
        }
    }
    RECT target{};
    GetWindowRect(button, &target);
    ASSERT_TRUE(
        Session().Click((target.left + target.right) / 2, (target.top + target.bottom) / 2));
    ASSERT_TRUE(PumpUntil([&] {
        return Logs(dialog, WM_COMMAND, MAKEWPARAM(kButtonId, BN_CLICKED));
    })) << "the click after the drag did not act as a click";
}

// Openbox binds Alt+Space to its own window menu, so the layer's system menu is opened the way
// its Alt+Space handling does it. Move chosen from the keyboard hands the window manager a
// keyboard move: arrows move the window, Return ends the move.
TEST_F(X11DisplayTest, TheSystemMenusMoveMovesItFromTheKeyboard) {
    HWND dialog = ShowDialog(RECT{100, 80, 340, 240});
    SetForegroundWindow(dialog);
    ASSERT_TRUE(PumpUntil([&] { return ActiveXWindow() == X11WindowOf(dialog); }, 20000));
    bool timedOut = false;
    bool typed = false;
    OnMessage() = [&](HWND, UINT message, WPARAM wParam) {
        if (message == WM_ENTERIDLE && wParam == MSGF_MENU && !typed) {
            typed = true;
            Session().Key("m");
        } else if (message == WM_TIMER && wParam == kMenuTimeout) {
            timedOut = true;
            EndMenu();
        }
    };
    SetTimer(dialog, kMenuTimeout, 20000, nullptr);
    PostMessageA(dialog, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    ASSERT_TRUE(PumpUntil([&] { return Logs(dialog, WM_SYSCOMMAND, SC_MOVE); }, 20000));
    KillTimer(dialog, kMenuTimeout);
    EXPECT_FALSE(timedOut);
    EXPECT_FALSE(Logs(dialog, WM_ENTERSIZEMOVE, 0));
    // The manager takes the keyboard when it gets to the request; until then Right goes to
    // the dialog and moves nothing, so it is pressed again until the window moves.
    bool moving = false;
    for (int tries = 0; tries < 40 && !moving; ++tries) {
        ASSERT_TRUE(Session().Key("Right"));
        moving = PumpUntil([&] { return Info(dialog).x > 100; }, 500);
    }
    ASSERT_TRUE(moving) << "the window manager did not start a keyboard move";
    ASSERT_TRUE(Session().Xdotool(Split("key --delay 30 Down Down Return")));
    XWindowInfo info;
    RECT rect{};
    ASSERT_TRUE(PumpUntil([&] {
        info = Info(dialog);
        GetWindowRect(dialog, &rect);
        return info.y > 80 && rect.left == info.x && rect.top == info.y;
    })) << "X at "
        << info.x << "," << info.y << ", the layer at " << rect.left << "," << rect.top;
    Session().Screenshot("x11/dialog_moved_by_keys");

    // Return ended the move: the keyboard is the dialog's again.
    Log().clear();
    ASSERT_TRUE(Session().Type("k"));
    EXPECT_TRUE(PumpUntil([&] { return Logs(dialog, WM_CHAR, 'k'); }));
}

TEST_F(X11DisplayTest, MinimisesAndRestores) {
    HWND dialog = ShowDialog(RECT{100, 80, 340, 240});
    ShowWindow(dialog, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(dialog));
    ASSERT_TRUE(PumpUntil([&] {
        return Property(dialog, "WM_STATE").find("Iconic") != std::string::npos &&
               !Viewable(dialog);
    }));
    Session().Screenshot("x11/dialog_minimised");

    ShowWindow(dialog, SW_RESTORE);
    EXPECT_FALSE(IsIconic(dialog));
    ASSERT_TRUE(PumpUntil([&] {
        return Property(dialog, "WM_STATE").find("Normal") != std::string::npos && Viewable(dialog);
    }));
    std::optional<Surface> shot;
    ASSERT_TRUE(PumpUntil([&] {
        shot = Session().Screenshot("x11/dialog_restored");
        return shot && shot->Pixel(200, 150) == kDialogPixel;
    }));
}

TEST_F(X11DisplayTest, PopupOpensOverItAndClosesOnEscape) {
    HWND dialog = ShowDialog(RECT{100, 80, 340, 240});
    HWND popup =
        MakeWindow(WS_EX_TOPMOST, WS_POPUP, RECT{180, 140, 300, 220}, dialog, "", "X11TestPopup");
    ShowWindow(popup, SW_SHOWNA);
    Display().GrabInput(popup, true);
    OnMessage() = [popup](HWND, UINT message, WPARAM wParam) {
        // As a tracked menu does: Escape ends it, wherever the key was routed.
        if (message == WM_KEYDOWN && wParam == VK_ESCAPE && IsWindow(popup)) {
            Display().GrabInput(popup, false);
            DestroyWindow(popup);
        }
    };
    ASSERT_TRUE(PumpUntil([&] { return Viewable(popup); }));
    EXPECT_TRUE(Info(popup).overrideRedirect);
    std::optional<Surface> shot;
    ASSERT_TRUE(PumpUntil([&] {
        shot = Session().Screenshot("x11/popup_open");
        return shot && shot->Pixel(240, 180) == kPopupPixel;
    }));
    EXPECT_EQ(shot->Pixel(120, 200), kDialogPixel);

    Input("key Escape");
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(popup); }));
    ASSERT_TRUE(PumpUntil([&] {
        shot = Session().Screenshot("x11/popup_closed");
        return shot && shot->Pixel(240, 180) == kDialogPixel;
    }));
}

// A tracked menu grabs the pointer: a press on another program's window is the menu's, which
// closes, and that program never sees it. The release goes elsewhere once the grab has ended,
// and the layer learns from the next event that the button is up.
TEST_F(X11DisplayTest, APressOnAnotherProgramsWindowClosesTheMenuAndNeverReachesIt) {
    HWND dialog = ShowDialog(RECT{100, 80, 340, 240});
    CForeignXWindow other(Session().DisplayName(), 450, 300, 200, 150);
    ASSERT_TRUE(other.Open());
    ASSERT_TRUE(PumpUntil([&] { return other.Viewable(); }));
    XWindowInfo place = InfoOf(other.Id());
    bool grabbed = false;
    bool timedOut = false;
    UINT chosen = TrackTestMenu(
        dialog, POINT{150, 120},
        [&] {
            grabbed = PointerGrabbed(Session().DisplayName());
            Session().MouseMove(place.x + place.width / 2, place.y + place.height / 2);
            m_buttonHeld = Session().MouseDown(1);
        },
        &timedOut);
    EXPECT_EQ(chosen, 0u);
    EXPECT_FALSE(timedOut) << "the press did not close the menu";
    EXPECT_TRUE(grabbed) << "the menu did not hold the pointer";
    ASSERT_TRUE(PumpUntil([&] { return !PointerGrabbed(Session().DisplayName()); }))
        << "the grab outlived the menu";
    Session().Screenshot("x11/menu_closed_by_foreign_press");
    ASSERT_TRUE(Session().MouseUp(1));
    m_buttonHeld = false;
    EXPECT_EQ(other.ButtonPresses(), 0);

    ASSERT_TRUE(Session().MouseMove(200, 200));
    EXPECT_TRUE(PumpUntil([] { return !IsKeyDown(VK_LBUTTON); }))
        << "the layer still holds the button whose release went elsewhere";
}

// While another program has the keyboard, the keys typed go to a tracked menu.
TEST_F(X11DisplayTest, KeysGoToATrackedMenuWhileAnotherProgramHasTheFocus) {
    HWND dialog = ShowDialog(RECT{100, 80, 340, 240});
    CForeignXWindow other(Session().DisplayName(), 450, 300, 200, 150);
    ASSERT_TRUE(other.Open());
    ASSERT_TRUE(PumpUntil([&] { return other.Viewable(); }));
    ASSERT_TRUE(Session().Xdotool({"windowactivate", std::to_string(other.Id())}));
    ASSERT_TRUE(PumpUntil(
        [&] { return ActiveXWindow() == other.Id() && GetActiveWindow() == nullptr; }, 20000));
    bool timedOut = false;
    UINT chosen = TrackTestMenu(
        dialog, POINT{150, 120},
        [&] { Session().Xdotool(Split("key --delay 30 Down Down Return")); }, &timedOut);
    EXPECT_EQ(chosen, 102u);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(other.KeyPresses(), 0);
    EXPECT_TRUE(PumpUntil([&] { return !KeyboardGrabbed(Session().DisplayName()); }));
}

TEST_F(X11DisplayTest, TellsTheWindowManagerHowEachWindowBehaves) {
    HWND main = MakeWindow(WS_EX_APPWINDOW, WS_POPUP | WS_CAPTION, RECT{50, 50, 250, 200}, nullptr,
                           "모기 창");
    HWND owned = MakeWindow(0, WS_POPUP | WS_CAPTION, RECT{60, 60, 200, 160}, main);
    HWND ownedApp =
        MakeWindow(WS_EX_APPWINDOW, WS_POPUP | WS_CAPTION, RECT{70, 70, 200, 160}, main);
    HWND topmost = MakeWindow(WS_EX_TOPMOST, WS_POPUP | WS_CAPTION, RECT{80, 80, 200, 160});
    for (HWND window : {main, owned, ownedApp, topmost}) {
        ShowWindow(window, SW_SHOWNA);
    }
    // An icon that covers its middle only: the taskbar gets it at both sizes.
    auto colour = std::make_shared<Surface>(32, 32, 0xFFC83C28u);
    auto mask = std::make_shared<Surface>(32, 32, 0xFFFFFFFFu);
    for (int y = 8; y < 24; ++y) {
        for (int x = 8; x < 24; ++x) {
            mask->SetPixel(x, y, 0xFF000000u);
        }
    }
    HICON icon = CreateIconFromSurfaces(colour, mask, true, POINT{0, 0});
    SendMessageA(main, WM_SETICON, 1, reinterpret_cast<LPARAM>(icon));
    ASSERT_TRUE(PumpUntil([&] { return Viewable(main) && Viewable(topmost); }));

    struct Case {
        HWND window;
        const char* property;
        const char* expected;
        bool present;
    };
    const Case cases[] = {
        {main, "_MOTIF_WM_HINTS", "0x2, 0x0, 0x0", true},
        {main, "_NET_WM_NAME", "모기 창", true},
        {main, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", false},
        {owned, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", true},
        {owned, "WM_TRANSIENT_FOR", ("window id # 0x"), true},
        {ownedApp, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", false},
        {topmost, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE", true},
        {main, "WM_PROTOCOLS", "WM_DELETE_WINDOW", true},
        {main, "_NET_WM_ICON", "Icon (32 x 32)", true},
        {main, "_NET_WM_ICON", "Icon (16 x 16)", true},
        {owned, "_NET_WM_ICON", "Icon", false},
    };
    for (const Case& check : cases) {
        std::string text = Session().Run(
            {"env", "LC_ALL=C.UTF-8", "xprop", "-id", Id(check.window), check.property});
        EXPECT_EQ(text.find(check.expected) != std::string::npos, check.present)
            << check.property << ": " << text;
    }
}

TEST_F(X11DisplayTest, WindowManagerCloseBecomesSystemClose) {
    HWND dialog = ShowDialog(RECT{100, 80, 340, 240});
    // What a window manager sends when its close button or key is used.
    ASSERT_TRUE(SendDeleteWindow(Session().DisplayName(), X11WindowOf(dialog)));
    ASSERT_TRUE(PumpUntil([&] { return Logs(dialog, WM_SYSCOMMAND, SC_CLOSE); }));
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(dialog); })) << "SC_CLOSE closes by default";
}

TEST_F(X11DisplayTest, SigtermEndsTheMessageLoop) {
    HWND dialog = ShowDialog(RECT{100, 80, 340, 240});
    (void)dialog;
    std::raise(SIGTERM);
    MSG message{};
    auto start = std::chrono::steady_clock::now();
    while (GetMessageA(&message, nullptr, 0, 0)) {
        DispatchMessageA(&message);
        ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 0u);
}

unsigned long PeerWindow(const std::string& title) {
    std::vector<unsigned long> found = Session().FindWindows(WindowSearch::Name, "^" + title + "$");
    return found.empty() ? 0 : found.front();
}

// What a second copy of a program does at start: walk the top-level windows in Z order for
// the first one carrying the mark, restore it and bring it and its last popup forward.
HWND ActivateMarkedWindow(const char* mark) {
    HWND found = nullptr;
    for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD);
         window != nullptr && IsWindow(window); window = GetWindow(window, GW_HWNDNEXT)) {
        if (GetPropA(window, mark) != nullptr) {
            found = window;
            break;
        }
    }
    if (found != nullptr) {
        ShowWindow(found, SW_RESTORE);
        SetForegroundWindow(found);
        SetForegroundWindow(GetLastActivePopup(found));
    }
    return found;
}

BOOL CollectWindow(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

TEST_F(X11DisplayTest, SecondProcessFindsTheFirstByItsPropertyAndRestoresIt) {
    HWND own = ShowDialog(RECT{20, 20, 200, 120});
    CTestProcess* peer = Session().Spawn({VELTRANE_WINDOW_PEER, "X11PeerMark"});
    ASSERT_NE(peer, nullptr);
    unsigned long peerMain = 0;
    ASSERT_TRUE(PumpUntil(
        [&] {
            peerMain = PeerWindow("Peer main");
            return peerMain != 0 &&
                   Session().Run({"cat", Session().LogOf(VELTRANE_WINDOW_PEER)}).find("ready") !=
                       std::string::npos;
        },
        20000))
        << Session().Run({"cat", Session().LogOf(VELTRANE_WINDOW_PEER)});
    EXPECT_EQ(Session().Run({"xwininfo", "-id", std::to_string(peerMain)}).find("IsViewable"),
              std::string::npos)
        << "the first copy hides its window";

    std::vector<HWND> all;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&all));
    EXPECT_NE(std::find(all.begin(), all.end(), own), all.end());
    EXPECT_GE(all.size(), 2u) << "the other process's window is enumerated too";

    // Property names are matched without regard to case, as in the program itself.
    HWND found = ActivateMarkedWindow("x11peermark");
    ASSERT_NE(found, nullptr);
    EXPECT_NE(found, own);
    EXPECT_TRUE(IsWindow(found));
    EXPECT_EQ(GetPropA(found, "X11PeerMark"), reinterpret_cast<HANDLE>(1234));
    EXPECT_EQ(GetPropA(found, "NoSuchMark"), nullptr);
    EXPECT_EQ(GetWindow(found, GW_CHILD), nullptr);

    ASSERT_TRUE(PumpUntil(
        [&] {
            return Session()
                           .Run({"xwininfo", "-id", std::to_string(peerMain)})
                           .find("IsViewable") != std::string::npos &&
                   ActiveXWindow() == peerMain;
        },
        20000))
        << "active: " << ActiveXWindow() << ", peer: " << peerMain;
    Session().Screenshot("x11/peer_restored");

    peer->Kill();
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(found); })) << "gone with its process";
}

TEST_F(X11DisplayTest, SecondProcessBringsTheFirstOnesPopupForward) {
    CTestProcess* peer = Session().Spawn({VELTRANE_WINDOW_PEER, "X11PeerMark", "popup"});
    ASSERT_NE(peer, nullptr);
    unsigned long peerPopup = 0;
    ASSERT_TRUE(PumpUntil(
        [&] {
            peerPopup = PeerWindow("Peer popup");
            return peerPopup != 0 && ActiveXWindow() == peerPopup;
        },
        20000));
    // Another window takes the foreground from it.
    HWND own = ShowDialog(RECT{20, 20, 200, 120});
    SetForegroundWindow(own);
    ASSERT_TRUE(PumpUntil([&] { return ActiveXWindow() == X11WindowOf(own); }, 20000));

    ASSERT_NE(ActivateMarkedWindow("X11PeerMark"), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return ActiveXWindow() == peerPopup; }, 20000))
        << "active: " << ActiveXWindow() << ", popup: " << peerPopup;
    Session().Screenshot("x11/peer_popup_forward");
}

TEST_F(X11DisplayTest, FocusTakenByAnotherProgramDeactivatesAndComesBack) {
    HWND dialog = ShowDialog(RECT{20, 20, 200, 120});
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == dialog; }));
    auto deactivated = [&] {
        for (const Logged& entry : Log()) {
            if (entry.window == dialog && entry.message == WM_ACTIVATE &&
                LOWORD(entry.wParam) == WA_INACTIVE) {
                return true;
            }
        }
        return false;
    };
    // Another program's window takes the keyboard.
    CTestProcess* peer = Session().Spawn({VELTRANE_WINDOW_PEER, "X11FocusMark", "popup"});
    ASSERT_NE(peer, nullptr);
    ASSERT_TRUE(PumpUntil(deactivated, 20000));
    EXPECT_EQ(GetActiveWindow(), nullptr);

    Log().clear();
    ASSERT_TRUE(Session().Xdotool({"windowactivate", Id(dialog)}));
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == dialog; }, 20000));
    EXPECT_TRUE(Logs(dialog, WM_ACTIVATE, WA_ACTIVE));
}

// Runs in a process of its own: it ends the X server under the program.
TEST(X11DisplayDeathTest, LostServerEndsTheProgramInOrder) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(20); // a hang is the fault this looks for
            ASSERT_TRUE(SessionRunning());
            WNDCLASSA windowClass{};
            windowClass.lpfnWndProc = DefWindowProcA;
            windowClass.lpszClassName = "X11Lost";
            RegisterClassA(&windowClass);
            HWND window = CreateWindowExA(0, "X11Lost", "x", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50,
                                          nullptr, nullptr, nullptr, nullptr);
            (void)window;
            Display().PumpEvents();
            Session().KillServer();
            MSG message{};
            while (GetMessageA(&message, nullptr, 0, 0)) {
                DispatchMessageA(&message);
            }
            // No exit handlers: what belonged to the connection cannot be freed once the server
            // is gone, and a leak checker would take that for a fault.
            std::_Exit(static_cast<int>(message.wParam) == 1 ? 42 : 3);
        },
        testing::ExitedWithCode(42), "connection to the X server was lost");
}

// Without a screen to show on, a desktop program says why in one line and ends; it must not
// run on invisibly.
TEST(X11DisplayDeathTest, NoReachableDisplayIsOneLineAndStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* display;   // null: unset
        const char* requested; // VELTRANE_DISPLAY, null: unset
    };
    // A display number no server listens on: X refuses the connection at once.
    const Case cases[] = {
        {nullptr, nullptr}, {"", nullptr}, {":59999", nullptr}, {":59999", "x11"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display == nullptr ? "(unset)" : c.display);
        EXPECT_EXIT(
            {
                if (c.display == nullptr) {
                    unsetenv("DISPLAY");
                } else {
                    setenv("DISPLAY", c.display, 1);
                }
                if (c.requested == nullptr) {
                    unsetenv("VELTRANE_DISPLAY");
                } else {
                    setenv("VELTRANE_DISPLAY", c.requested, 1);
                }
                std::exit(InstallDisplayFromEnvironment(std::cerr));
            },
            testing::ExitedWithCode(1), "^veltrane: no X display[^\n]*\n$");
    }
}

} // namespace
