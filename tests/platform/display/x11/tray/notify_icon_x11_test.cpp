// GoogleTest goes before Xlib, whose macros (None, Bool...) would break its templates.
// clang-format off
#include <gtest/gtest.h>
// clang-format on

#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/display/x11/x11_display_factory.h"
#include "platform/gdi/icons.h"
#include "platform/gdi/sys_colors.h"
#include "platform/shell/notify_icon.h"
#include "platform/shell/tray_tip.h"
#include "platform/user/display_driver.h"
#include "tests/platform/shell/tray_test_support.h"
#include "user_test_support.h"

// Xlib names its connection type Display; here it must not meet the layer's Display().
#define Display XDisplay
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Display
#include "tests/support/test_desktop.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr UINT kCallback = WM_USER + 10;
constexpr UINT kId = 149;

int IgnoreXError(XDisplay*, XErrorEvent*) {
    return 0;
}

// The test looks at windows the tray may destroy at any moment. Xlib's error handler is one
// for the whole process, and the layer's takes any error as the end of its display, so the
// test's own look-ups run under a handler that lets them fail quietly.
class CQuietXErrors {
public:
    explicit CQuietXErrors(XDisplay* x) : m_x(x) {
        XSync(m_x, False);
        m_previous = XSetErrorHandler(IgnoreXError);
    }
    ~CQuietXErrors() {
        XSync(m_x, False);
        XSetErrorHandler(m_previous);
    }
    CQuietXErrors(const CQuietXErrors&) = delete;
    CQuietXErrors& operator=(const CQuietXErrors&) = delete;

private:
    XDisplay* m_x;
    int (*m_previous)(XDisplay*, XErrorEvent*) = nullptr;
};

bool InstallX11Display() {
    std::unique_ptr<DisplayDriver> display = CreateX11Display();
    if (display == nullptr) {
        return false;
    }
    InstallDisplay(std::move(display));
    return true;
}

// The layer's display is made once per process and talks to its server until the process
// ends, after every test's teardown; so the desktop it lives on is one per process as well,
// never taken down (its server dies with the process).
CTestDesktop& SharedDesktop() {
    static CTestDesktop* desktop = new CTestDesktop();
    return *desktop;
}

// Shell_NotifyIconA on the X11 display of a test desktop with a real XEmbed tray (tint2), its
// clicks made by xdotool as a user's. The session bus is out of reach, so the XEmbed tray is
// the icon's host.
class X11NotifyIcon : public WindowTest {
protected:
    void SetUp() override {
        if (m_desktop.DisplayName().empty()) {
            ASSERT_TRUE(m_desktop.Start()) << m_desktop.Error();
        }
        m_desktop.KillTray(); // each test starts without a tray
        m_x = m_desktop.GetDisplay();
        setenv("DISPLAY", m_desktop.DisplayName().c_str(), 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/veltrane-bus", 1);
        unsetenv("XDG_RUNTIME_DIR");
        // The layer's display opens on the test desktop with the first test and stays.
        static const bool opened = InstallX11Display();
        ASSERT_TRUE(opened);
        ASSERT_STREQ(Display().Name(), "x11");
        WindowTest::SetUp();
        m_owner = Make(WS_POPUP, 0, 0, 10, 10);
        m_icon = SolidTrayIcon(0xFF00C000u);
    }
    void TearDown() override {
        NOTIFYICONDATAA data = Record();
        Shell_NotifyIconA(NIM_DELETE, &data);
        DestroyIcon(m_icon);
        WindowTest::TearDown();
    }

    NOTIFYICONDATAA Record() { return TrayRecord(m_owner, kId, kCallback, m_icon, "Veltrane"); }

    // Runs the layer's loop (which reads the server's events) until done or the time is up.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 20s) {
        return PumpMessagesUntil(done, timeout);
    }

    // Our icon window: the one window on the server that carries _XEMBED_INFO.
    Window IconWindow() {
        CQuietXErrors quiet(m_x);
        return IconWindowBelow(DefaultRootWindow(m_x));
    }
    Window IconWindowBelow(Window under) {
        Atom info = XInternAtom(m_x, "_XEMBED_INFO", False);
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_x, under, &root, &parent, &children, &count)) {
            return None;
        }
        Window found = None;
        for (unsigned int i = 0; i < count && found == None; ++i) {
            int propertyCount = 0;
            Atom* properties = XListProperties(m_x, children[i], &propertyCount);
            for (int p = 0; p < propertyCount; ++p) {
                found = properties[p] == info ? children[i] : found;
            }
            if (properties != nullptr) {
                XFree(properties);
            }
            if (found == None) {
                found = IconWindowBelow(children[i]);
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
        return found;
    }

    // The centre of the icon once the tray has taken it in and shows it.
    bool Docked(XPoint& centre) {
        return PumpUntil([&] {
            Window icon = IconWindow();
            CQuietXErrors quiet(m_x);
            XWindowAttributes attributes;
            if (icon == None || !XGetWindowAttributes(m_x, icon, &attributes) ||
                attributes.map_state != IsViewable) {
                return false;
            }
            int x = 0;
            int y = 0;
            Window child = None;
            XTranslateCoordinates(m_x, icon, DefaultRootWindow(m_x), attributes.width / 2,
                                  attributes.height / 2, &x, &y, &child);
            centre = XPoint{static_cast<short>(x), static_cast<short>(y)};
            return x > 0 || y > 0;
        });
    }

    // The button messages that came through the callback (moves left out: how many the
    // pointer makes on its way is up to the server), each checked for the icon's id.
    std::vector<UINT> Buttons() {
        std::vector<UINT> messages;
        for (const LoggedMessage& entry : Log()) {
            if (entry.window == m_owner && entry.message == kCallback) {
                EXPECT_EQ(entry.wParam, kId);
                if (entry.lParam != WM_MOUSEMOVE) {
                    messages.push_back(static_cast<UINT>(entry.lParam));
                }
            }
        }
        return messages;
    }

    bool ClickGives(const XPoint& at, unsigned int button, int count,
                    const std::vector<UINT>& expected) {
        Log().clear();
        EXPECT_TRUE(m_desktop.Click(at.x, at.y, button, count));
        bool arrived = PumpUntil([&] { return Buttons().size() >= expected.size(); });
        // A moment more, for anything that should not come.
        std::this_thread::sleep_for(100ms);
        Pump();
        EXPECT_EQ(Buttons(), expected) << "button " << button << " x" << count;
        return arrived && Buttons() == expected;
    }

    // A window mapped on the server over the root that no window manager handles (menus and
    // tips), exactly at the rectangle.
    Window OverrideRedirectAt(const RECT& rect) {
        CQuietXErrors quiet(m_x);
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_x, DefaultRootWindow(m_x), &root, &parent, &children, &count)) {
            return None;
        }
        Window found = None;
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(m_x, children[i], &attributes) &&
                attributes.override_redirect && attributes.map_state == IsViewable &&
                attributes.x == rect.left && attributes.y == rect.top &&
                attributes.width == rect.right - rect.left &&
                attributes.height == rect.bottom - rect.top) {
                found = children[i];
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
        return found;
    }

    CTestDesktop& m_desktop = SharedDesktop();
    XDisplay* m_x = nullptr;
    HWND m_owner = nullptr;
    HICON m_icon = nullptr;
};

TEST_F(X11NotifyIcon, DocksAndClicksReachTheOwnerAlsoAfterTheTrayRestarts) {
    ASSERT_TRUE(m_desktop.StartTray());
    NOTIFYICONDATAA data = Record();
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    XPoint centre{};
    ASSERT_TRUE(Docked(centre));
    ClickGives(centre, 3, 1, {WM_RBUTTONDOWN, WM_RBUTTONUP});
    ClickGives(centre, 1, 2, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP});

    // The panel crashes and comes back: the icon docks with the new tray by itself.
    m_desktop.KillTray();
    ASSERT_TRUE(PumpUntil([&] { return IconWindow() == None; }, 5s))
        << "the icon window went with the tray";
    ASSERT_TRUE(m_desktop.StartTray());
    ASSERT_TRUE(Docked(centre));
    ClickGives(centre, 3, 1, {WM_RBUTTONDOWN, WM_RBUTTONUP});

    // Once deleted, the icon leaves the tray.
    ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &data));
    EXPECT_TRUE(PumpUntil([&] { return IconWindow() == None; }, 5s));
}

TEST_F(X11NotifyIcon, TheTipShowsInAWindowOfOursWhileThePointerRestsOnTheIcon) {
    ASSERT_TRUE(m_desktop.StartTray());
    NOTIFYICONDATAA data = Record();
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    XPoint centre{};
    ASSERT_TRUE(Docked(centre));
    ASSERT_TRUE(m_desktop.MouseMove(centre.x, centre.y));
    auto shown = [] {
        HWND tip = TrayTipWindow();
        return tip != nullptr && IsWindowVisible(tip);
    };
    ASSERT_TRUE(PumpUntil(shown)) << "the pointer rests on the icon";
    RECT rect{};
    GetWindowRect(TrayTipWindow(), &rect);
    Window tip = None;
    ASSERT_TRUE(PumpUntil([&] { return (tip = OverrideRedirectAt(rect)) != None; }, 5s))
        << "an override-redirect window at " << rect.left << "," << rect.top;
    // Beside the pointer, which the panel at the top of the screen leaves room below.
    EXPECT_LE(std::abs(rect.left - centre.x), 2);
    EXPECT_GT(rect.top, centre.y);
    EXPECT_LE(rect.top - centre.y, 30);

    // Its pixels on the screen: the tooltip colours, letters in the text colour.
    const std::uint32_t back = PixelFromColorRef(GetSysColor(COLOR_INFOBK)) | 0xFF000000u;
    const std::uint32_t text = PixelFromColorRef(GetSysColor(COLOR_INFOTEXT)) | 0xFF000000u;
    std::optional<Surface> screen;
    ASSERT_TRUE(PumpUntil([&] {
        screen = m_desktop.Screenshot("x11-tray-tip");
        return screen && screen->Pixel(rect.left + 2, rect.top + 2) == back;
    })) << "painted";
    int backPixels = 0;
    int textPixels = 0;
    for (int y = rect.top + 1; y < rect.bottom - 1; ++y) {
        for (int x = rect.left + 1; x < rect.right - 1; ++x) {
            backPixels += screen->Pixel(x, y) == back;
            textPixels += screen->Pixel(x, y) == text;
        }
    }
    int inside = (rect.right - rect.left - 2) * (rect.bottom - rect.top - 2);
    EXPECT_GT(backPixels, inside / 2);
    EXPECT_GT(textPixels, 20);
    EXPECT_EQ(screen->Pixel(rect.left, rect.top), text) << "the frame";

    // The pointer goes elsewhere, and so does the tip.
    ASSERT_TRUE(m_desktop.MouseMove(centre.x, centre.y + 300));
    EXPECT_TRUE(PumpUntil([&] { return !shown() && OverrideRedirectAt(rect) == None; }));
}

// Adding never waits for a tray: without one the icon is pending, NIM_ADD succeeds, and the
// icon docks once a panel starts, however late.
TEST_F(X11NotifyIcon, AddWithoutATrayIsPendingAndDocksWhenOneStarts) {
    NOTIFYICONDATAA data = Record();
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    EXPECT_EQ(IconWindow(), None) << "no tray, no icon window yet";
    std::strcpy(data.szTip, "Stopped");
    data.uFlags = NIF_TIP;
    EXPECT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &data)) << "a pending icon can change";
    ASSERT_TRUE(m_desktop.StartTray());
    XPoint centre{};
    ASSERT_TRUE(Docked(centre));
    // Named as other programs' icons are, which trays sort and place them by.
    CQuietXErrors quiet(m_x);
    XClassHint hint{};
    ASSERT_TRUE(XGetClassHint(m_x, IconWindow(), &hint));
    EXPECT_STREQ(hint.res_name, program_invocation_short_name);
    EXPECT_EQ(std::toupper(hint.res_class[0]), hint.res_class[0]);
    XFree(hint.res_name);
    XFree(hint.res_class);
    char* name = nullptr;
    ASSERT_TRUE(XFetchName(m_x, IconWindow(), &name));
    EXPECT_EQ(std::string(name), std::string(program_invocation_short_name) + " tray icon");
    XFree(name);
}

} // namespace
