// The command-update pass that runs as a popup opens reaches the system menu as well, so that
// code working on a popup after the pass sees every popup in the same state.
#include "platform/afx/afx_wnd_class.h"
#include "platform/afx/cwnd.h"
#include "platform/menu/menu_api.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kAppended = 16;
constexpr UINT kPlain = 31;

class CUpdatedWindow : public CWnd {
public:
    int m_updates = 0;

protected:
    void OnUpdateAppended(CCmdUI* ui) {
        ++m_updates;
        ui->SetCheck(1);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CUpdatedWindow, CWnd)
ON_UPDATE_COMMAND_UI(kAppended, OnUpdateAppended)
END_MESSAGE_MAP()

TEST(MenuUpdatePass, RunsForTheSystemMenuAndForOtherPopups) {
    CUpdatedWindow window;
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "updated",
                                WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 200, 100, nullptr,
                                nullptr));
    HMENU system = GetSystemMenu(window.m_hWnd, FALSE);
    AppendMenuA(system, MF_STRING, kAppended, "&Appended");
    window.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(system), MAKELPARAM(0, TRUE));
    EXPECT_EQ(window.m_updates, 1);
    EXPECT_TRUE(GetMenuState(system, kAppended, MF_BYCOMMAND) & MF_CHECKED);

    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, kAppended, "&Appended");
    AppendMenuA(popup, MF_STRING, kPlain, "&Plain");
    window.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(0, FALSE));
    EXPECT_EQ(window.m_updates, 2);
    EXPECT_TRUE(GetMenuState(popup, kAppended, MF_BYCOMMAND) & MF_CHECKED);
    // An item without an update handler is left as it is, never disabled.
    EXPECT_EQ(GetMenuState(popup, kPlain, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), 0u);
    DestroyMenu(popup);
    window.DestroyWindow();
}

} // namespace
