/*
 * Drives Shell_NotifyIconA against the headless display and checks both what the notification area
 * shows and which mouse messages come back to the owner window. Records for one fixed owner and id
 * go in through NIM_ADD, NIM_MODIFY and NIM_DELETE, and the result is read back with TrayIcons or
 * NotificationArea. Clicks travel the other way: the display is asked to click an icon, Pump runs
 * the messages, and Callbacks picks the owner's out of the shared log. The owner window has to
 * exist before a record is built, which is why SetUp makes it.
 */
#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/display/headless/headless_display.h"
#include "platform/gdi/icons.h"
#include "platform/shell/notify_icon.h"
#include "tests/platform/shell/tray_test_support.h"
#include "tests/platform/user/user_test_support.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr UINT kCallback = WM_USER + 10;
constexpr UINT kId = 149;

// The icons of these cases go to the headless display's notification area: the session bus
// is out of reach, so no StatusNotifierWatcher can take them.
class NotifyIcon : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        setenv("DBUS_SESSION_BUS_ADDRESS", "", 1);
        // A session bus socket is commonly looked for in the runtime folder when no address is
        // given, so this variable has to go as well.
        unsetenv("XDG_RUNTIME_DIR");
        ASSERT_NE(ActiveHeadlessDisplay(), nullptr);
        m_owner = Make(WS_POPUP, 0, 0, 10, 10);
    }
    void TearDown() override {
        // Building the record calls Icon(), so m_icon is set from here on even if the case never
        // made one, and the DestroyIcon below covers it. The result of the delete is ignored,
        // since a case may have removed its icon already.
        NOTIFYICONDATAA data = Record("");
        Shell_NotifyIconA(NIM_DELETE, &data);
        if (m_icon != nullptr) {
            DestroyIcon(m_icon);
        }
        WindowTest::TearDown();
    }

    HeadlessDisplay& Screen() { return *ActiveHeadlessDisplay(); }

    // A 32 x 32 icon: red where the mask draws (the left half), transparent elsewhere.
    HICON Icon() {
        // Made on first use and then shared by all records of the case; TearDown destroys the one
        // handle.
        if (m_icon == nullptr) {
            auto colour = std::make_shared<Surface>(32, 32, 0xFFFF0000u);
            auto mask = std::make_shared<Surface>(32, 32, 0xFF000000u);
            for (int y = 0; y < 32; ++y) {
                for (int x = 16; x < 32; ++x) {
                    // A white mask pixel keeps the background and the colour is combined with it
                    // by XOR, so the colour has to be black here to leave the background
                    // unchanged.
                    mask->SetPixel(x, y, 0xFFFFFFFFu);
                    colour->SetPixel(x, y, 0xFF000000u);
                }
            }
            m_icon = CreateIconFromSurfaces(colour, mask, true, POINT{16, 16});
        }
        return m_icon;
    }

    // Owner and id are the same in each record, and that pair is how a later modify or delete
    // finds the icon that was added.
    NOTIFYICONDATAA Record(const std::string& tip, UINT flags = NIF_MESSAGE | NIF_ICON | NIF_TIP) {
        return TrayRecord(m_owner, kId, kCallback, Icon(), tip, flags);
    }

    // The mouse messages the owner got through the callback, each checked for the icon's id.
    std::vector<UINT> Callbacks() {
        std::vector<UINT> messages;
        // The log also holds messages for other windows and purposes, so it is filtered by window
        // and message. What is left keeps its order of arrival: wParam carries the icon's id and
        // lParam the mouse message.
        for (const LoggedMessage& entry : Log()) {
            if (entry.window == m_owner && entry.message == kCallback) {
                EXPECT_EQ(entry.wParam, kId);
                messages.push_back(static_cast<UINT>(entry.lParam));
            }
        }
        return messages;
    }

    HWND m_owner = nullptr;
    HICON m_icon = nullptr;
};

TEST_F(NotifyIcon, AddModifyAndDeleteReachTheNotificationArea) {
    NOTIFYICONDATAA data = Record("Veltrane");
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    std::vector<TrayIconDesc> icons = Screen().TrayIcons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].owner, m_owner);
    EXPECT_EQ(icons[0].id, kId);
    EXPECT_EQ(icons[0].callbackMessage, kCallback);
    EXPECT_EQ(icons[0].tip, "Veltrane");
    // The picture keeps the icon's size, opaque where its mask draws and clear elsewhere.
    ASSERT_EQ(icons[0].picture.Width(), 32);
    // Column 3 lies in the red left half and column 20 in the masked right half; the shift by 24
    // leaves only the alpha byte.
    EXPECT_EQ(icons[0].picture.Pixel(3, 3), 0xFFFF0000u);
    EXPECT_EQ(icons[0].picture.Pixel(20, 3) >> 24, 0u);
    Surface strip = Screen().NotificationArea();
    // The picture is halved from 32 to 16 pixels, so point 3,3 of the cell stands for about 6,6 of
    // the icon, still in the red half.
    EXPECT_EQ(strip.Pixel(2 + 3, 2 + 3), 0xFFFF0000u) << "shrunk into its 16-pixel cell";

    EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &data)) << "an icon is added once";

    // Only what uFlags names changes.
    NOTIFYICONDATAA tipOnly = Record("Stopped", NIF_TIP);
    // Changed without NIF_MESSAGE in the flags, so the new number must be ignored and kCallback
    // stay in force.
    tipOnly.uCallbackMessage = kCallback + 1;
    ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &tipOnly));
    icons = Screen().TrayIcons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].tip, "Stopped");
    EXPECT_EQ(icons[0].callbackMessage, kCallback);

    // No flags at all: a delete needs only the owner and the id.
    NOTIFYICONDATAA removal = Record("", 0);
    EXPECT_TRUE(Shell_NotifyIconA(NIM_DELETE, &removal));
    EXPECT_TRUE(Screen().TrayIcons().empty());
    EXPECT_FALSE(Shell_NotifyIconA(NIM_DELETE, &removal));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // A modify must not bring a deleted icon back.
    EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &tipOnly));
}

TEST_F(NotifyIcon, TheTipIsCutTo63Characters) {
    NOTIFYICONDATAA data = Record("");
    // A record filled to the last byte, as a program copying a long text without care may.
    std::memset(data.szTip, 'x', sizeof data.szTip);
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    ASSERT_EQ(Screen().TrayIcons().size(), 1u);
    EXPECT_EQ(Screen().TrayIcons()[0].tip, std::string(63, 'x'));
}

TEST_F(NotifyIcon, BadRecordsAreRefused) {
    NOTIFYICONDATAA data = Record("Veltrane");
    data.cbSize = 60;
    EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, nullptr));
    // A fresh record with a good size, so the unknown message 7 is the only thing wrong.
    data = Record("Veltrane");
    EXPECT_FALSE(Shell_NotifyIconA(7, &data));

    data.hWnd = reinterpret_cast<HWND>(0x1234);
    EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_TRUE(Screen().TrayIcons().empty());

    // The record's size on this system is accepted as well.
    data = Record("Veltrane");
    data.cbSize = sizeof(NOTIFYICONDATAA);
    EXPECT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
}

TEST_F(NotifyIcon, ClicksReachTheOwnerInTheOrderOfTheOriginalSystem) {
    NOTIFYICONDATAA data = Record("Veltrane");
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    struct Case {
        const char* gesture;
        std::function<bool()> act;
        std::vector<UINT> expected;
    };
    // In a double-click the second press arrives as WM_LBUTTONDBLCLK in place of a second
    // WM_LBUTTONDOWN, while both releases are still sent.
    const Case cases[] = {
        {"left click",
         [&] { return Screen().ClickTrayIcon(m_owner, kId); },
         {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}},
        {"double-click",
         [&] { return Screen().DoubleClickTrayIcon(m_owner, kId); },
         {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        {"right click",
         [&] { return Screen().ClickTrayIcon(m_owner, kId, RawInputEvent::Button::Right); },
         {WM_MOUSEMOVE, WM_RBUTTONDOWN, WM_RBUTTONUP}},
    };
    for (const Case& c : cases) {
        // The icon stays added through all three gestures, so the log is emptied to keep one
        // gesture's messages out of the next comparison.
        Log().clear();
        ASSERT_TRUE(c.act()) << c.gesture;
        // Queued messages reach the log only once they are pumped, so this has to come before
        // Callbacks.
        Pump();
        EXPECT_EQ(Callbacks(), c.expected) << c.gesture;
    }
    EXPECT_FALSE(Screen().ClickTrayIcon(m_owner, kId + 1)) << "no such icon";
}

} // namespace
