// The class library over a program's own compiled resources: dialogs by id with their menu
// bar, strings, and the command-update pass on real menus, all without any set-up call.
#include "../user/dialogs/modal_script.h"
#include "platform/afx/cdialog.h"
#include "platform/afx/cmenu.h"
#include "platform/afx/cwinapp.h"
#include "platform/afx/data_exchange.h"
#include "platform/base/mul_div.h"
#include "platform/user/dialogs/dialog_api.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// These numbers must match the compiled resources of the test program. Ids 399 and 103 used below
// must stay absent from them.
constexpr UINT kDialogId = 300;
constexpr UINT kMenuId = 310;
constexpr int kDelayEdit = 1004;
constexpr UINT kStart = 131;
constexpr UINT kStop = 132;
constexpr UINT kTestSound = 3;

class AfxResourceTest : public testing::Test {
protected:
    CWinApp m_app{"Veltrane"};
};

// A control's rectangle in its dialog's client coordinates.
RECT ClientRectOf(HWND dialog, int id) {
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    // A null source window means screen coordinates. The rectangle is passed as two points, its
    // upper left and lower right corners.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::string MenuText(HMENU menu, UINT position) {
    char text[64] = {};
    // Looked up by position, since an item that opens a popup has no command id to search for.
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

// Swallows the letter Q on its way to any of the dialog's controls.
class CFilteringDialog : public CDialog {
public:
    CFilteringDialog() : CDialog(kDialogId) {}
    int m_swallowed = 0;
    int m_delay = 250;

    BOOL PreTranslateMessage(MSG* message) override {
        // Catching the key-down message before it is translated means no character message
        // follows, so the edit field never sees the letter. wParam holds a virtual key, which is
        // the same for upper and lower case.
        if (message->message == WM_KEYDOWN && message->wParam == 'Q') {
            ++m_swallowed;
            return TRUE;
        }
        // The other keys must go on to the base class, which gives Return its dialog meaning.
        return CDialog::PreTranslateMessage(message);
    }

protected:
    // This override lists the one field to exchange; it makes no control binding.
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, kDelayEdit, m_delay); }
};

TEST_F(AfxResourceTest, DialogByIdHasItsControlsAtTheirBaseUnitPixelsAndItsMenuBar) {
    CDialog dialog(kDialogId);
    std::string caption;
    RECT label{}, edit{}, ok{}, cancel{}, client{}, frame{};
    std::string firstPopup;
    int fileItems = 0;
    ModalScript script({[&] {
        // The wrapper's handle is valid here because the script runs while DoModal has the window
        // open.
        HWND window = dialog.m_hWnd;
        char text[64] = {};
        GetWindowTextA(window, text, sizeof text);
        caption = text;
        label = ClientRectOf(window, 1014);
        edit = ClientRectOf(window, kDelayEdit);
        ok = ClientRectOf(window, IDOK);
        cancel = ClientRectOf(window, IDCANCEL);
        GetClientRect(window, &client);
        GetWindowRect(window, &frame);
        HMENU bar = GetMenu(window);
        firstPopup = MenuText(bar, 0);
        // Separators count as items too.
        fileItems = GetMenuItemCount(GetSubMenu(bar, 0));
        ModalScript::Key(VK_ESCAPE);
    }});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(caption, "자원 대화상자");
    // Base units 7 x 12: x * 7 / 4 and y * 12 / 8 pixels.
    EXPECT_EQ(label.left, 14);
    // The top edge of 24 pixels comes from 16 dialog units: 16 * 12 / 8.
    EXPECT_EQ(label.top, 24);
    EXPECT_EQ(label.right - label.left, 70);
    EXPECT_EQ(label.bottom - label.top, 12);
    EXPECT_EQ(edit.left, 91);
    EXPECT_EQ(edit.top, 21);
    EXPECT_EQ(ok.left, 91);
    EXPECT_EQ(ok.top, 108);
    EXPECT_EQ(ok.right - ok.left, 84);
    EXPECT_EQ(ok.bottom - ok.top, 24);
    // MulDiv rounds to the nearest value: 49 * 7 / 4 is 85.75 and gives 86, where plain integer
    // division would give 85.
    EXPECT_EQ(cancel.right - cancel.left, MulDiv(49, 7, 4));
    // The client area is 160 by 96 units: 160 * 7 / 4 = 280 and 96 * 12 / 8 = 144. Caption and
    // menu bar come on top of that.
    EXPECT_EQ(client.right, 280);
    EXPECT_EQ(client.bottom, 144);
    // Left where its template put it, a dialog without an owner appears centred on the screen.
    EXPECT_NEAR((frame.left + frame.right) / 2, 640, 1);
    // The expected centre is that of a 1280 by 800 screen. One pixel of tolerance absorbs the
    // halving of odd sums.
    EXPECT_NEAR((frame.top + frame.bottom) / 2, 400, 1);
    EXPECT_EQ(firstPopup, "&File");
    EXPECT_EQ(fileItems, 4);
}

TEST_F(AfxResourceTest, ModalRunLetsTheDialogPreTranslateItsControlsMessages) {
    CFilteringDialog dialog;
    // The field goes from 250 to 7, ignores the swallowed Q and ends as 75. The closing Return
    // passes through the same override.
    ModalScript script({
        [] { ModalScript::Key('7'); }, // replaces the selected "250"
        [] { ModalScript::Key('Q'); },
        [] { ModalScript::Key('5'); },
        [] { ModalScript::Key(VK_RETURN); },
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_swallowed, 1);
    EXPECT_EQ(dialog.m_delay, 75);
}

TEST_F(AfxResourceTest, MissingDialogCannotRun) {
    CDialog dialog(399);
    // -1 tells a dialog that could not be made from one that was closed, since it matches neither
    // IDOK nor IDCANCEL.
    EXPECT_EQ(dialog.DoModal(), -1);
}

TEST_F(AfxResourceTest, StringsComeFromTheStringTable) {
    CString text("unchanged");
    EXPECT_TRUE(text.LoadString(101));
    EXPECT_EQ(text, "&About Veltrane...");
    EXPECT_TRUE(text.LoadString(102));
    EXPECT_EQ(text, "모기 퇴치용 프로그램");
    // A failed load reports FALSE and keeps the previous text, so the string still holds entry
    // 102.
    EXPECT_FALSE(text.LoadString(103));
    EXPECT_EQ(text, "모기 퇴치용 프로그램");
}

// Has update handlers for Start and Stop and none for the test sound item, which shows what the
// pass does with an item that nobody rules on.
class CSweepCommands : public CWnd {
public:
    bool m_running = true;

protected:
    void OnUpdateStart(CCmdUI* ui) { ui->SetCheck(m_running ? 1 : 0); }
    void OnUpdateStop(CCmdUI* ui) { ui->SetCheck(m_running ? 0 : 1); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSweepCommands, CWnd)
ON_UPDATE_COMMAND_UI(kStart, OnUpdateStart)
ON_UPDATE_COMMAND_UI(kStop, OnUpdateStop)
END_MESSAGE_MAP()

TEST_F(AfxResourceTest, UpdatePassSetsCheckMarksOnARealPopup) {
    CSweepCommands window;
    ASSERT_TRUE(
        window.CreateEx(0, kStaticClass, "commands", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(kMenuId));
    // The submenu wrapper is a temporary one and is not for the caller to delete; the popup itself
    // belongs to the menu loaded above.
    CMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetMenuItemCount(), 4u);
    EXPECT_EQ(file->GetMenuItemID(0), kStart);
    EXPECT_EQ(menu.GetMenuItemID(0), static_cast<UINT>(-1)); // a popup, not a command
    // Checked by hand beforehand, so that the pass would be caught if it cleared marks it has no
    // handler for.
    file->CheckMenuItem(kTestSound, MF_BYCOMMAND | MF_CHECKED);

    auto checked = [&](UINT id) {
        return (file->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    // The popup's real handle goes into wParam, and the pass reads the items and sets their marks
    // through it.
    window.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->m_hMenu), 0);
    EXPECT_TRUE(checked(kStart));
    EXPECT_FALSE(checked(kStop));
    EXPECT_TRUE(checked(kTestSound)); // no rule: left as it was
    window.m_running = false;
    window.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->m_hMenu), 0);
    EXPECT_FALSE(checked(kStart));
    EXPECT_TRUE(checked(kStop));
    // The item has no command handler here either, yet it is not greyed: the pass over a menu does
    // not disable such items.
    EXPECT_EQ(file->GetMenuState(kTestSound, MF_BYCOMMAND) & MF_GRAYED, 0u);

    // The menu goes with its owner object; the wrapper of its popup is only temporary.
    HMENU handle = menu.m_hMenu;
    // The handle was copied first because destroying the menu empties the wrapper. From here on
    // file refers to a popup that no longer exists.
    menu.DestroyMenu();
    EXPECT_FALSE(IsMenu(handle));
    CMenu::DeleteTempMap();
    window.DestroyWindow();
}

TEST_F(AfxResourceTest, SystemMenuTakesAppendedItems) {
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, kStaticClass, "system", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0,
                                100, 60, nullptr, nullptr));
    // FALSE asks for the window's own modifiable copy of the system menu; TRUE would reset it to
    // the standard one.
    CMenu* system = window.GetSystemMenu(FALSE);
    ASSERT_NE(system, nullptr);
    const UINT before = system->GetMenuItemCount();
    EXPECT_TRUE(system->AppendMenu(MF_SEPARATOR));
    EXPECT_TRUE(system->AppendMenu(MF_STRING, 16, "&About Veltrane..."));
    CMenu* again = window.GetSystemMenu(FALSE);
    // Compares handles rather than wrappers: the second call must reach the same menu, with the
    // additions in it.
    EXPECT_EQ(again->m_hMenu, system->m_hMenu);
    EXPECT_EQ(again->GetMenuItemCount(), before + 2);
    // The separator took position before, so the text item is at before + 1.
    EXPECT_EQ(again->GetMenuItemID(static_cast<int>(before + 1)), 16u);
    EXPECT_EQ(window.GetMenu(), nullptr); // no menu bar
    CMenu::DeleteTempMap();
    window.DestroyWindow();
}

} // namespace
