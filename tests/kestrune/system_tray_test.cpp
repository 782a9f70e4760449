/*
 * Drives CSystemTray on a headless display and checks the icon it registers there and the messages
 * that clicks on it bring to the main window. The tray's hidden window owns the icon and takes its
 * notifications as kCallback; the resulting menu commands are read from the main window's log. The
 * fixture makes the tray without an icon, so each case calls CreateTray before it looks at the
 * icon or clicks it.
 */
#include "kestrune/system_tray.h"
#include "menu_test_support.h"
#include "platform/afx/afx_resource_handle.h"
#include "platform/afx/cwinapp.h"
#include "platform/gdi/icons.h"

#include <cstdlib>
#include <string>

namespace {

constexpr UINT kCallback = WM_USER + 10;
constexpr UINT kTrayId = 149;

// The tray icon on the headless display, with a recording window as the application's main
// window. The session bus is out of reach, so the icon goes to the display's notification
// area, whose test calls click it.
class SystemTray : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        setenv("DBUS_SESSION_BUS_ADDRESS", "", 1);
        // A session bus can also be found through a socket in the runtime directory, so clearing
        // the address alone would not be enough.
        unsetenv("XDG_RUNTIME_DIR");
        HWND main = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100, 100, 320, 220);
        m_main.Attach(main);
        m_app.m_pMainWnd = &m_main;
        m_tray = std::make_unique<CSystemTray>();
        Pump();
        // Drops the messages of the window's creation, so the cases count only what they cause.
        Log().clear();
    }
    void TearDown() override {
        // The tray goes first, while the icon it was given and the main window still exist.
        m_tray.reset();
        DestroyIcon(m_icon);
        m_app.m_pMainWnd = nullptr;
        m_main.Detach();
        MenuTest::TearDown();
    }

    BOOL CreateTray(LPCSTR tip = "Veltrane") {
        return m_tray->Create(nullptr, kCallback, tip, Icon(), kTrayId);
    }
    // A plain 16 x 16 icon; the tray's own pixels are no concern of these cases.
    HICON Icon() {
        // Made on first use and kept, so two trays in one case share a handle that TearDown
        // destroys once.
        if (m_icon == nullptr) {
            m_icon = CreateIconFromSurfaces(std::make_shared<Surface>(16, 16, 0xFF00A000u),
                                            std::make_shared<Surface>(16, 16, 0xFF000000u), true,
                                            POINT{8, 8});
        }
        return m_icon;
    }
    HWND TrayWindow() const { return m_tray->GetSafeHwnd(); }

    CWinApp m_app{"kestrune"};
    CWnd m_main;
    std::unique_ptr<CSystemTray> m_tray;
    HICON m_icon = nullptr;
};

TEST_F(SystemTray, CreateAddsTheIconOnAHiddenWindowOfItsOwn) {
    EXPECT_STREQ(m_tray->GetRuntimeClass()->m_lpszClassName, "CSystemTray");
    EXPECT_EQ(m_tray->GetRuntimeClass()->m_pBaseClass, RUNTIME_CLASS(CWnd));
    ASSERT_TRUE(CreateTray());
    ASSERT_NE(TrayWindow(), nullptr);
    EXPECT_FALSE(IsWindowVisible(TrayWindow()));
    RECT rect{};
    GetWindowRect(TrayWindow(), &rect);
    EXPECT_EQ(rect.right - rect.left, 10);
    EXPECT_EQ(rect.bottom - rect.top, 10);
    EXPECT_EQ(GetWindowLongA(TrayWindow(), GWL_STYLE) & WS_POPUP, static_cast<LONG_PTR>(WS_POPUP));

    std::vector<TrayIconDesc> icons = Screen().TrayIcons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].owner, TrayWindow());
    EXPECT_EQ(icons[0].id, kTrayId);
    EXPECT_EQ(icons[0].callbackMessage, kCallback);
    EXPECT_EQ(icons[0].tip, "Veltrane");
    EXPECT_GT(icons[0].picture.Width(), 0);
}

TEST_F(SystemTray, ALongTipIsCutTo63Characters) {
    // The classic tip buffer holds 64 bytes with its terminator: of 70 characters, 63 stay and 7
    // are dropped.
    std::string tip(70, 'v');
    ASSERT_TRUE(CreateTray(tip.c_str()));
    ASSERT_EQ(Screen().TrayIcons().size(), 1u);
    EXPECT_EQ(Screen().TrayIcons()[0].tip, std::string(63, 'v'));
}

TEST_F(SystemTray, DestructionTakesTheIconAwayWithItsWindow) {
    ASSERT_TRUE(CreateTray());
    // Kept beforehand, as TrayWindow() cannot be called once m_tray is empty.
    HWND hidden = TrayWindow();
    m_tray.reset();
    EXPECT_TRUE(Screen().TrayIcons().empty());
    EXPECT_FALSE(IsWindow(hidden));

    // RemoveIcon is safe to repeat, and an icon never added is not removed.
    CSystemTray other;
    other.RemoveIcon();
    ASSERT_TRUE(other.Create(nullptr, kCallback, "Veltrane", Icon(), kTrayId));
    other.RemoveIcon();
    other.RemoveIcon();
    EXPECT_TRUE(Screen().TrayIcons().empty());
}

TEST_F(SystemTray, ARightClickOpensThePopupAtTheCursorAndItsCommandReachesTheMainWindow) {
    ASSERT_TRUE(CreateTray());
    Screen().MovePointer(700, 500);
    Pump();
    Log().clear();
    HMENU shown = nullptr;
    m_handler = [&](HWND window, UINT message, WPARAM wParam, LPARAM, LRESULT*) {
        if (window == m_main.m_hWnd && message == WM_INITMENUPOPUP) {
            // WM_INITMENUPOPUP carries the menu's handle in wParam; the step below needs it to
            // reach the open popup.
            shown = reinterpret_cast<HMENU>(wParam);
        }
        return false;
    };
    UINT defaultItem = 0;
    char firstText[32] = {};
    RECT firstRect{};
    // Queued before the click, because an open popup runs its own message loop and the item has to
    // be chosen from inside it.
    Steps().push_back([&] {
        ASSERT_NE(shown, nullptr);
        // TRUE asks for a position rather than a command id, so 0 means the first item.
        defaultItem = GetMenuDefaultItem(shown, TRUE, 0);
        GetMenuStringA(shown, 0, firstText, sizeof firstText, MF_BYPOSITION);
        GetMenuItemRect(nullptr, shown, 0, &firstRect);
        ClickItem(nullptr, shown, 3); // "&Start"
    });
    ASSERT_TRUE(Screen().ClickTrayIcon(TrayWindow(), kTrayId, RawInputEvent::Button::Right));
    Pump();
    EXPECT_EQ(defaultItem, 0u) << "\"&Open\" is the popup's default item, drawn in bold";
    EXPECT_STREQ(firstText, "&Open");
    // With the pointer at x = 700 the first item starts at 703, three pixels inside the popup's
    // left edge.
    EXPECT_EQ(firstRect.left, 700 + 3) << "the popup opens at the cursor";
    EXPECT_EQ(Commands(m_main.m_hWnd), (std::vector<WPARAM>{131}));
    EXPECT_EQ(Count(m_main.m_hWnd, WM_NULL), 1) << "a null message follows the popup";
    EXPECT_EQ(ExtraIdles(), 0);
}

TEST_F(SystemTray, ADoubleClickSendsOpenAndASingleClickDoesNothing) {
    ASSERT_TRUE(CreateTray());
    ASSERT_TRUE(Screen().ClickTrayIcon(TrayWindow(), kTrayId));
    Pump();
    EXPECT_TRUE(Commands(m_main.m_hWnd).empty());
    EXPECT_EQ(Count(m_main.m_hWnd, WM_INITMENUPOPUP), 0);

    ASSERT_TRUE(Screen().DoubleClickTrayIcon(TrayWindow(), kTrayId));
    Pump();
    // The log still covers the single click, so exactly one entry also shows that the
    // double-click's first press sent no command.
    EXPECT_EQ(Commands(m_main.m_hWnd), (std::vector<WPARAM>{32779}));
    EXPECT_EQ(Count(m_main.m_hWnd, WM_INITMENUPOPUP), 0) << "no popup on a double-click";
}

TEST_F(SystemTray, TheNotificationAnswersOnlyForItsOwnIcon) {
    ASSERT_TRUE(CreateTray());
    struct Case {
        WPARAM id;
        LPARAM event;
        LRESULT expected;
    };
    // wParam names the icon and lParam the mouse event. Another id gets 0 even for a double-click,
    // while the tray's own id gets 1 even for events that open nothing.
    for (const Case& c : {Case{kTrayId + 1, WM_LBUTTONDBLCLK, 0}, Case{kTrayId, WM_MOUSEMOVE, 1},
                          Case{kTrayId, WM_LBUTTONDOWN, 1}, Case{kTrayId, WM_RBUTTONDOWN, 1}}) {
        EXPECT_EQ(SendMessageA(TrayWindow(), kCallback, c.id, c.event), c.expected)
            << c.id << " " << c.event;
    }
    EXPECT_TRUE(Commands(m_main.m_hWnd).empty());
}

} // namespace
