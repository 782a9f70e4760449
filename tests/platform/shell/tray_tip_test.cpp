#include "platform/display/headless/headless_display.h"
#include "platform/gdi/icons.h"
#include "platform/gdi/sys_colors.h"
#include "platform/shell/notify_icon.h"
#include "platform/shell/tray_tip.h"
#include "tests/platform/shell/tray_test_support.h"
#include "tests/platform/user/user_test_support.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr UINT kCallback = WM_USER + 10;
constexpr UINT kId = 149;

TEST(TrayTipPlace, BelowThePointerElseAboveAlwaysOnTheScreen) {
    const SIZE screen{1280, 800};
    const SIZE tip{100, 20};
    struct Case {
        const char* where;
        POINT pointer;
        POINT expected;
    };
    const Case cases[] = {
        {"room below", {600, 400}, {600, 420}},
        {"a bottom panel", {600, 790}, {600, 790 - 2 - 20}},
        {"just fits below", {600, 760}, {600, 780}},
        {"one pixel short below", {600, 761}, {600, 761 - 2 - 20}},
        {"at the right edge", {1275, 790}, {1180, 768}},
        {"off the left edge", {-30, 10}, {0, 30}},
        {"top panel at the right", {1270, 5}, {1180, 25}},
    };
    for (const Case& c : cases) {
        POINT at = PlaceTrayTip(tip, c.pointer, screen);
        EXPECT_EQ(at.x, c.expected.x) << c.where;
        EXPECT_EQ(at.y, c.expected.y) << c.where;
    }
    // A tip taller than the room either side is kept on the screen from its top.
    POINT tall = PlaceTrayTip(SIZE{100, 790}, POINT{10, 400}, screen);
    EXPECT_EQ(tall.y, 0);
    POINT huge = PlaceTrayTip(SIZE{2000, 900}, POINT{10, 400}, screen);
    EXPECT_EQ(huge.x, 0);
    EXPECT_EQ(huge.y, 0);
}

// Icons in the headless display's strip, hovered through its test calls: the tip window is
// the layer's own, so what it shows is read back from the composed screen.
class TrayTip : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        setenv("DBUS_SESSION_BUS_ADDRESS", "", 1);
        unsetenv("XDG_RUNTIME_DIR");
        ASSERT_NE(ActiveHeadlessDisplay(), nullptr);
        m_owner = Make(WS_POPUP, 0, 0, 10, 10);
        m_icon = SolidTrayIcon(0xFF00A000u);
    }
    void TearDown() override {
        for (UINT id : {kId, kId + 1}) {
            NOTIFYICONDATAA data = Record("", 0, id);
            Shell_NotifyIconA(NIM_DELETE, &data);
        }
        DestroyIcon(m_icon);
        WindowTest::TearDown();
    }

    HeadlessDisplay& Screen() { return *ActiveHeadlessDisplay(); }

    NOTIFYICONDATAA Record(const std::string& tip, UINT flags = NIF_MESSAGE | NIF_ICON | NIF_TIP,
                           UINT id = kId) {
        return TrayRecord(m_owner, id, kCallback, m_icon, tip, flags);
    }
    bool Add(const std::string& tip, UINT id = kId) {
        NOTIFYICONDATAA data = Record(tip, NIF_MESSAGE | NIF_ICON | NIF_TIP, id);
        return Shell_NotifyIconA(NIM_ADD, &data) != FALSE;
    }

    static bool Shown() {
        HWND tip = TrayTipWindow();
        return tip != nullptr && IsWindowVisible(tip);
    }
    static std::string ShownText() {
        char text[128] = {};
        GetWindowTextA(TrayTipWindow(), text, sizeof text);
        return text;
    }
    static RECT TipRect() {
        RECT rect{};
        GetWindowRect(TrayTipWindow(), &rect);
        return rect;
    }

    // Runs the loop until done or the time is up; the hover delay passes on the clock.
    static bool PumpUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds timeout = 10s) {
        return PumpMessagesUntil(done, timeout);
    }
    // Enough time for a tip that should not come to have come (the hover delay and more).
    static void PumpAWhile() {
        auto until = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(GetDoubleClickTime()) + 300ms;
        PumpUntil([&] { return std::chrono::steady_clock::now() > until; });
    }

    bool HoverAndWait(int x, int y, UINT id = kId) {
        return Screen().HoverTrayIcon(m_owner, id, x, y) && PumpUntil(Shown);
    }

    HWND m_owner = nullptr;
    HICON m_icon = nullptr;
};

TEST_F(TrayTip, ShowsTheTipBelowThePointerOnceItRests) {
    ASSERT_TRUE(Add("Veltrane"));
    auto hovered = std::chrono::steady_clock::now();
    ASSERT_TRUE(Screen().HoverTrayIcon(m_owner, kId, 600, 400));
    Pump();
    if (std::chrono::steady_clock::now() - hovered < 300ms) {
        EXPECT_FALSE(Shown()) << "not before the pointer has rested";
    }
    ASSERT_TRUE(PumpUntil(Shown));
    EXPECT_EQ(ShownText(), "Veltrane");
    RECT rect = TipRect();
    EXPECT_EQ(rect.left, 600);
    EXPECT_EQ(rect.top, 420);
    EXPECT_GT(rect.right - rect.left, 20);
    EXPECT_GT(rect.bottom - rect.top, 8);
    // The owner heard the pointer come onto the icon as a move, nothing more.
    std::vector<UINT> callbacks;
    for (const LoggedMessage& entry : Log()) {
        if (entry.window == m_owner && entry.message == kCallback) {
            callbacks.push_back(static_cast<UINT>(entry.lParam));
        }
    }
    EXPECT_EQ(callbacks, std::vector<UINT>{WM_MOUSEMOVE});

    // Drawn on the screen: a frame in the tip's text colour round the tip's background, and
    // text in the text colour inside.
    Pump();
    Surface screen = Screen().Snapshot();
    const std::uint32_t text = PixelFromColorRef(GetSysColor(COLOR_INFOTEXT));
    const std::uint32_t back = PixelFromColorRef(GetSysColor(COLOR_INFOBK));
    ASSERT_NE(text, back);
    for (POINT corner : {POINT{rect.left, rect.top}, POINT{rect.right - 1, rect.bottom - 1}}) {
        EXPECT_EQ(screen.Pixel(corner.x, corner.y), text) << "frame";
    }
    EXPECT_EQ(screen.Pixel(rect.left + 2, rect.top + 2), back) << "padding";
    int textPixels = 0;
    for (int y = rect.top + 1; y < rect.bottom - 1; ++y) {
        for (int x = rect.left + 1; x < rect.right - 1; ++x) {
            textPixels += screen.Pixel(x, y) == text;
        }
    }
    EXPECT_GT(textPixels, 20) << "the tip's letters";
}

TEST_F(TrayTip, GoesOnLeaveOnAPressAndWithTheIcon) {
    ASSERT_TRUE(Add("Veltrane"));
    ASSERT_TRUE(HoverAndWait(600, 400));
    ASSERT_TRUE(Screen().LeaveTrayIcon(m_owner, kId));
    EXPECT_TRUE(PumpUntil([] { return !Shown(); })) << "left";

    // A press hides it, and it stays away while the pointer stays on the icon.
    ASSERT_TRUE(HoverAndWait(600, 400));
    ASSERT_TRUE(Screen().ClickTrayIcon(m_owner, kId, RawInputEvent::Button::Right));
    EXPECT_TRUE(PumpUntil([] { return !Shown(); })) << "pressed";
    ASSERT_TRUE(Screen().HoverTrayIcon(m_owner, kId, 602, 401));
    PumpAWhile();
    EXPECT_FALSE(Shown()) << "after a press, until the pointer leaves";
    ASSERT_TRUE(Screen().LeaveTrayIcon(m_owner, kId));
    EXPECT_TRUE(HoverAndWait(600, 400)) << "back after leaving and coming again";

    // Deleting the icon takes the tip and, with the last icon, its window.
    NOTIFYICONDATAA data = Record("", 0);
    ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &data));
    Pump();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(TrayTipWindow(), nullptr);
}

TEST_F(TrayTip, FollowsTheTipAndTheIconUnderThePointer) {
    ASSERT_TRUE(Add("Veltrane"));
    ASSERT_TRUE(Add("hello there", kId + 1));
    ASSERT_TRUE(HoverAndWait(600, 400));
    RECT before = TipRect();

    // A new tip while shown: the window takes it at once, sized to it, where it was.
    NOTIFYICONDATAA longer = Record("Veltrane: sweeping 16000 to 20000 Hz", NIF_TIP);
    ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &longer));
    ASSERT_TRUE(PumpUntil([] { return ShownText() == "Veltrane: sweeping 16000 to 20000 Hz"; }));
    RECT after = TipRect();
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_GT(after.right - after.left, before.right - before.left);

    // The pointer goes to the other icon: its tip comes after a rest of its own.
    ASSERT_TRUE(Screen().HoverTrayIcon(m_owner, kId + 1, 620, 400));
    Pump();
    ASSERT_TRUE(PumpUntil([] { return Shown() && ShownText() == "hello there"; }));
    EXPECT_EQ(TipRect().left, 620);

    // An empty tip shows nothing: the shown one goes, and none comes on a new hover.
    NOTIFYICONDATAA empty = Record("", NIF_TIP, kId + 1);
    ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &empty));
    EXPECT_TRUE(PumpUntil([] { return !Shown(); }));
    ASSERT_TRUE(Screen().LeaveTrayIcon(m_owner, kId + 1));
    ASSERT_TRUE(Screen().HoverTrayIcon(m_owner, kId + 1, 620, 400));
    PumpAWhile();
    EXPECT_FALSE(Shown());

    // Deleting one icon leaves the window for the other.
    NOTIFYICONDATAA removal = Record("", 0, kId + 1);
    ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &removal));
    Pump();
    EXPECT_NE(TrayTipWindow(), nullptr);
    EXPECT_TRUE(HoverAndWait(600, 400));
}

TEST_F(TrayTip, ChangesFromAnotherThreadReachTheTipOnItsOwnThread) {
    // A worker changes the tip and then deletes the icon while the UI thread shows it; the
    // tip window is the UI thread's, which takes both from its queue.
    ASSERT_TRUE(Add("Veltrane"));
    ASSERT_TRUE(HoverAndWait(600, 400));
    std::atomic<int> step{0};
    std::thread worker([&] {
        NOTIFYICONDATAA data = Record("Stopped", NIF_TIP);
        bool modified = Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
        step = modified ? 1 : -1;
        while (step == 1) {
            std::this_thread::sleep_for(1ms);
        }
        NOTIFYICONDATAA removal = Record("", 0);
        step = Shell_NotifyIconA(NIM_DELETE, &removal) ? 3 : -1;
    });
    bool modified = PumpUntil([&] { return step != 0 && ShownText() == "Stopped"; });
    step = 2;
    bool deleted = PumpUntil([&] { return step == 3 && TrayTipWindow() == nullptr; });
    worker.join();
    EXPECT_TRUE(modified);
    EXPECT_TRUE(deleted) << "the tip went with the last icon";
}

TEST_F(TrayTip, StaysOnTheScreenNearItsEdges) {
    ASSERT_TRUE(Add("Veltrane"));
    SIZE screen = Screen().ScreenSize();
    struct Case {
        const char* where;
        POINT pointer;
    };
    const Case cases[] = {
        {"a panel along the bottom, right corner", {screen.cx - 3, screen.cy - 5}},
        {"a panel along the top, left corner", {1, 2}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(HoverAndWait(c.pointer.x, c.pointer.y)) << c.where;
        RECT rect = TipRect();
        EXPECT_GE(rect.left, 0) << c.where;
        EXPECT_GE(rect.top, 0) << c.where;
        EXPECT_LE(rect.right, screen.cx) << c.where;
        EXPECT_LE(rect.bottom, screen.cy) << c.where;
        // Never under the pointer, which would take it off the icon.
        EXPECT_FALSE(c.pointer.y >= rect.top && c.pointer.y < rect.bottom) << c.where;
        ASSERT_TRUE(Screen().LeaveTrayIcon(m_owner, kId));
        ASSERT_TRUE(PumpUntil([] { return !Shown(); }));
    }
}

} // namespace
