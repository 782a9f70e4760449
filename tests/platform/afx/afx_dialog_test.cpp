/*
 * Drives modal dialogs with scripted keys and pointer input and checks what the class library
 * hands back to the C++ objects. A test builds a dialog from an in-memory template, queues steps
 * in a ModalScript and then calls DoModal; the steps run inside that call, so they store what they
 * see in locals that are asserted after it returns. One step has to close the dialog, or DoModal
 * would not come back. The later tests leave dialogs aside and cover command routing, the menu
 * update pass, run-time classes, strings, collections and the application object.
 */
#include "../user/dialogs/modal_script.h"
#include "platform/afx/cdialog.h"
#include "platform/afx/collections.h"
#include "platform/afx/controls.h"
#include "platform/afx/cwinapp.h"
#include "platform/afx/cwindow_dc.h"
#include "platform/afx/data_exchange.h"
#include "platform/gdi/stock_fonts.h"
#include "platform/user/dialogs/dialog_api.h"
#include "tests/platform/user/dialogs/dialog_items.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// These ids tie the template, the DDX calls and the scripts' lookups together; change one here and
// all three follow.
constexpr int kDelayEdit = 1004;
constexpr int kRunCheck = 1006;
constexpr int kLabel = 1014;
constexpr int kOwnerDrawn = 1007;
constexpr int kStart = 131;
constexpr int kStop = 132;

// Builds the template in memory, so no compiled resource is needed. Item order is the tab order:
// the edit field is the first item with WS_TABSTOP and so starts with the focus, which the typing
// scripts rely on.
DialogDesc SweepForm() {
    DialogDesc dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;
    dialog.x = 20;
    dialog.y = 20;
    dialog.cx = 160;
    dialog.cy = 80;
    dialog.caption = "Sweep";
    dialog.font = {8, 0, false, kDialogFaceName};
    dialog.items = {
        Item(kStaticClass, "Delay", kLabel, SS_LEFT, 7, 9, 30, 8),
        Item(kEditClass, "", kDelayEdit,
             ES_NUMBER | ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, 40, 7, 50, 12),
        Item(kButtonClass, "Run", kRunCheck, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 26, 60, 10),
        Item(kButtonClass, "Owner", kOwnerDrawn, BS_OWNERDRAW | WS_TABSTOP, 7, 45, 44, 14),
        Item(kButtonClass, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 54, 60, 48, 14),
        Item(kButtonClass, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 105, 60, 48, 14),
    };
    return dialog;
}

// A label that answers its own colour request: red text on a yellow brush.
class CColourLabel : public CStatic {
public:
    // The brush is a member because its handle is returned from CtlColor and used after that call
    // ends; a local brush would already be deleted.
    CColourLabel() : m_brush(RGB(255, 255, 0)) {}
    int m_requests = 0;
    // 99 is not one of the CTLCOLOR kinds, so a label that was never asked cannot pass for one
    // that was.
    UINT m_lastKind = 99;

protected:
    // Reached by reflection: the parent gets the colour request and passes it back to the label.
    // The text colour and mode set here act on the context the label is then drawn with, and the
    // returned brush fills its background.
    HBRUSH CtlColor(CDC* dc, UINT kind) {
        ++m_requests;
        m_lastKind = kind;
        dc->SetTextColor(RGB(255, 0, 0));
        dc->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(m_brush);
    }
    CBrush m_brush;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColourLabel, CStatic)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

// An owner-drawn button that records the states it was asked to draw.
class CRecordingButton : public CButton {
public:
    // Kept in drawing order, so the last element is the state the button was left showing.
    std::vector<UINT> m_states;
    // The context belongs to the caller; FromHandle only wraps it. The whole item is filled, blue
    // while pressed and green otherwise.
    void DrawItem(LPDRAWITEMSTRUCT item) override {
        m_states.push_back(item->itemState);
        CDC* dc = CDC::FromHandle(item->hDC);
        dc->FillSolidRect(&item->rcItem,
                          (item->itemState & ODS_SELECTED) ? RGB(0, 0, 255) : RGB(0, 255, 0));
    }
};

// Carries two values through a dialog run: m_delay and m_run are written to the controls at the
// start and read back on OK, while the control members are attached to the real child windows.
class CSweepDialog : public CDialog {
public:
    CSweepDialog() : CDialog(SweepForm(), nullptr) {}
    int m_delay = 500;
    int m_run = 1;
    CColourLabel m_label;
    CRecordingButton m_owner;
    CEdit m_edit;
    CButton m_check;
    // Counts attempts to confirm, including those that fail validation and leave the dialog open.
    int m_okCount = 0;
    std::vector<std::function<void(CSweepDialog&)>> m_onInit;

protected:
    // One list serves both directions: on opening it puts 500 and 1 into the controls, on OK it
    // reads them back. The controls are bound first, so that by the time values move the wrappers
    // are attached.
    void DoDataExchange(CDataExchange* dx) override {
        CDialog::DoDataExchange(dx);
        DDX_Control(dx, kLabel, m_label);
        DDX_Control(dx, kOwnerDrawn, m_owner);
        DDX_Control(dx, kDelayEdit, m_edit);
        DDX_Control(dx, kRunCheck, m_check);
        DDX_Text(dx, kDelayEdit, m_delay);
        DDX_Check(dx, kRunCheck, m_run);
    }
    BOOL OnInitDialog() override {
        // The base call performs the first data exchange, so the steps below find the control
        // members bound and the fields filled.
        CDialog::OnInitDialog();
        for (auto& step : m_onInit) {
            step(*this);
        }
        // TRUE leaves the initial focus to the dialog manager, which gives it to the first tab
        // stop.
        return TRUE;
    }
    void OnOK() override {
        // Counted before the base call, since that call may refuse to close the dialog when a
        // field cannot be read.
        ++m_okCount;
        CDialog::OnOK();
    }
};

class AfxDialogTest : public testing::Test {
protected:
    // A fresh application object surrounds each test of the fixture. Its name is what message
    // boxes show as their caption.
    CWinApp m_app{"Veltrane"};
};

std::string TextOf(HWND window) {
    // The zeroed buffer yields an empty string when the window has no text; text beyond 255 bytes
    // is cut off.
    char buffer[256] = {};
    GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
}

TEST_F(AfxDialogTest, InitDialogShowsTheFieldsAndDataExchangeBindsTheMembers) {
    CSweepDialog dialog;
    std::string shown;
    int checkShown = -1;
    bool bound = false;
    ModalScript script({[&] {
        HWND window = GetActiveWindow();
        shown = TextOf(GetDlgItem(window, kDelayEdit));
        checkShown = static_cast<int>(SendDlgItemMessageA(window, kRunCheck, BM_GETCHECK, 0, 0));
        bound = CWnd::FromHandlePermanent(GetDlgItem(window, kLabel)) == &dialog.m_label &&
                dialog.m_edit.IsKindOf(RUNTIME_CLASS(CEdit)) &&
                CWnd::FromHandlePermanent(window) == &dialog;
        ModalScript::Key(VK_ESCAPE);
    }});
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(shown, "500");
    EXPECT_EQ(checkShown, 1);
    EXPECT_TRUE(bound);
    // The window is gone after DoModal and both wrappers have let go of their handles.
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_label.m_hWnd, nullptr);
}

TEST_F(AfxDialogTest, TypedDigitsComeBackThroughUpdateData) {
    CSweepDialog dialog;
    int changes = 0;
    // The field runs 500, 1, 12, 12 (A refused), 123, 12, 124; after Home the 9 goes in front and
    // gives 9124, and the space is refused.
    ModalScript script({
        [] { ModalScript::Key('1'); }, // the whole text is selected: typing replaces it
        [] { ModalScript::Key('2'); },
        [] { ModalScript::Key('A'); }, // not a digit: refused by the number field
        [] { ModalScript::Key('3'); },
        [] { ModalScript::Key(VK_BACK); },
        [] { ModalScript::Key('4'); },
        [] { ModalScript::Key(VK_HOME); },
        [] { ModalScript::Key('9'); },
        [] { ModalScript::Key(VK_SPACE); }, // the field is not a check box: no change
        [&] {
            // Read before Return is sent, because the edit window no longer exists once DoModal
            // has ended.
            changes = static_cast<int>(
                SendMessageA(GetDlgItem(GetActiveWindow(), kDelayEdit), EM_GETMODIFY, 0, 0));
            ModalScript::Key(VK_RETURN);
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_delay, 9124);
    // This is the modify flag, not a count: many edits still give 1.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(dialog.m_run, 1);
}

TEST_F(AfxDialogTest, NonNumberAsksForAnIntegerAndFocusesTheField) {
    CSweepDialog dialog;
    std::string boxText;
    std::string boxCaption;
    bool boxHasIcon = false;
    int focusAfter = 0;
    DWORD selectionEnd = 0;
    // Setting the text directly gets around ES_NUMBER, which filters typed characters only. That
    // is how "12x" reaches the conversion. Tab then moves to the check box, and Return there still
    // presses the default button, OK.
    ModalScript script({
        [] { SetDlgItemTextA(GetActiveWindow(), kDelayEdit, "12x"); },
        [] { ModalScript::Key(VK_TAB); },
        [] { ModalScript::Key(VK_RETURN); }, // OK: UpdateData fails and shows the box
        [&] {
            // This step runs while OnOK is still on the stack: the message box has its own modal
            // loop and is now the active window.
            HWND box = GetActiveWindow();
            boxCaption = TextOf(box);
            boxText = TextOf(GetDlgItem(box, 0xFFFF));
            boxHasIcon = GetDlgItem(box, 0x14) != nullptr;
            // Closes the box alone; the dialog stays open and the next step looks at where the
            // focus went.
            ModalScript::Key(VK_RETURN);
        },
        [&] {
            focusAfter = GetDlgCtrlID(GetFocus());
            DWORD start = 0;
            SendMessageA(GetFocus(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&selectionEnd));
            ModalScript::Key(VK_ESCAPE);
        },
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // OnOK ran once but did not end the dialog; the result above comes from the later Escape.
    EXPECT_EQ(dialog.m_okCount, 1);
    EXPECT_EQ(boxText, "Please enter an integer.");
    EXPECT_EQ(boxCaption, "Veltrane");
    EXPECT_TRUE(boxHasIcon);
    EXPECT_EQ(focusAfter, kDelayEdit);
    // The selection reaches to the end of the three characters "12x", ready to be typed over.
    EXPECT_EQ(selectionEnd, 3u);
    // The failed conversion did not touch the member, and Cancel reads nothing back.
    EXPECT_EQ(dialog.m_delay, 500);
}

TEST_F(AfxDialogTest, ColourRequestIsReflectedToTheLabel) {
    CSweepDialog dialog;
    std::uint32_t background = 0;
    ModalScript script({
        [] {},
        [&] {
            RECT rect;
            GetWindowRect(dialog.m_label.m_hWnd, &rect);
            Surface screen = ModalScript::Screen().Snapshot();
            // Right and bottom lie just outside the rectangle, so this pixel is inside its lower
            // right corner, well away from the left-aligned text, and shows the bare brush.
            background = screen.Pixel(rect.right - 2, rect.bottom - 2);
            ModalScript::Key(VK_ESCAPE);
        },
    });
    dialog.DoModal();
    EXPECT_GT(dialog.m_label.m_requests, 0);
    EXPECT_EQ(dialog.m_label.m_lastKind, CTLCOLOR_STATIC);
    // The surface's pixel format is converted to a COLORREF before comparing with the label's
    // yellow.
    EXPECT_EQ(ColorRefFromPixel(background), RGB(255, 255, 0));
}

TEST_F(AfxDialogTest, DrawItemIsReflectedToTheOwnerDrawnButtonWithItsStates) {
    CSweepDialog dialog;
    // Press and release are separate steps, which leaves room for a drawing of the pressed state
    // between them.
    ModalScript script({
        [] {},
        [&] {
            RECT rect;
            GetWindowRect(dialog.m_owner.m_hWnd, &rect);
            ModalScript::Screen().MovePointer(rect.left + 3, rect.top + 3);
            ModalScript::Screen().Press();
        },
        [] { ModalScript::Screen().Release(); },
        [] { ModalScript::Key(VK_ESCAPE); },
    });
    dialog.DoModal();
    // Must stop the test here, since back() on an empty vector is undefined.
    ASSERT_FALSE(dialog.m_owner.m_states.empty());
    bool sawPressedAndFocused = false;
    for (UINT state : dialog.m_owner.m_states) {
        // Both bits have to be set in the same drawing; one drawing with focus and another with
        // the pressed state would not count.
        sawPressedAndFocused |= (state & ODS_SELECTED) && (state & ODS_FOCUS);
    }
    EXPECT_TRUE(sawPressedAndFocused);
    EXPECT_FALSE(dialog.m_owner.m_states.back() & ODS_SELECTED);
}

// Menus of a running sweep: the update handlers put the check mark on Start or Stop.
class CCommandWindow : public CWnd {
public:
    bool m_running = false;
    std::vector<UINT> m_commands;

protected:
    // The single handler gets no id and records the constant, whereas the range handler is told
    // which id arrived.
    void OnStart() { m_commands.push_back(kStart); }
    void OnRange(UINT id) { m_commands.push_back(id); }
    void OnUpdateStart(CCmdUI* ui) { ui->SetCheck(m_running ? 1 : 0); }
    void OnUpdateStop(CCmdUI* ui) { ui->SetCheck(m_running ? 0 : 1); }
    DECLARE_MESSAGE_MAP()
};

// The range includes both ends, so 3 to 7 are handled and 8 is not. Stop has an update handler but
// no command handler.
BEGIN_MESSAGE_MAP(CCommandWindow, CWnd)
ON_COMMAND(kStart, OnStart)
ON_COMMAND_RANGE(3, 7, OnRange)
ON_UPDATE_COMMAND_UI(kStart, OnUpdateStart)
ON_UPDATE_COMMAND_UI(kStop, OnUpdateStop)
END_MESSAGE_MAP()

// The items of one popup as the update pass sees them.
struct RecordedPopup : AfxPopupItems, CCmdUI::Sink {
    // The ids cover the cases of the pass: two with update handlers, 0 for a separator, 3 with a
    // command handler but no update handler, and 99 with neither.
    std::vector<UINT> ids{kStart, kStop, 0, 3, 99};
    // -1 marks an item the pass never touched. Both vectors need as many elements as ids, because
    // they are written by position without a bounds check.
    std::vector<int> checks = std::vector<int>(5, -1);
    std::vector<int> enabled = std::vector<int>(5, -1);
    std::vector<UINT> ItemIds(HMENU) override { return ids; }
    CCmdUI::Sink& SinkFor(HMENU) override { return *this; }
    void Enable(UINT index, BOOL on) override { enabled[index] = on ? 1 : 0; }
    void SetCheck(UINT index, int check) override { checks[index] = check; }
    void SetText(UINT, LPCSTR) override {}
};

TEST_F(AfxDialogTest, CommandUpdateSetsTheCheckMarksOfAPopup) {
    CCommandWindow window;
    ASSERT_TRUE(
        window.CreateEx(0, kStaticClass, "commands", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    RecordedPopup popup;
    // The library keeps a pointer to this local, so it has to be cleared again before popup goes
    // out of scope.
    AfxSetPopupItems(&popup);
    window.m_running = true;
    // A null menu will do, because RecordedPopup ignores the handle. The FALSE in the high word
    // says that this is not the window menu.
    window.SendMessage(WM_INITMENUPOPUP, 0, MAKELPARAM(0, FALSE));
    EXPECT_EQ(popup.checks, (std::vector<int>{1, 0, -1, -1, -1}));
    window.m_running = false;
    window.SendMessage(WM_INITMENUPOPUP, 0, MAKELPARAM(0, FALSE));
    EXPECT_EQ(popup.checks, (std::vector<int>{0, 1, -1, -1, -1}));
    // Plain items are left enabled by the pass of a menu; with disabling asked for, an item
    // without any handler is disabled and one with a command handler enabled.
    EXPECT_EQ(popup.enabled, (std::vector<int>(5, -1)));
    AfxUpdatePopupCommands(&window, nullptr, popup.ids.data(), 5, popup, TRUE);
    EXPECT_EQ(popup.enabled[3], 1);
    EXPECT_EQ(popup.enabled[4], 0);
    AfxSetPopupItems(nullptr);

    window.SendMessage(WM_COMMAND, MAKEWPARAM(kStart, 0), 0);
    window.SendMessage(WM_COMMAND, MAKEWPARAM(5, 0), 0);
    window.SendMessage(WM_COMMAND, MAKEWPARAM(8, 0), 0);
    // 5 falls inside the range and is recorded as such; 8 is outside and leaves no trace.
    EXPECT_EQ(window.m_commands, (std::vector<UINT>{kStart, 5}));
    window.DestroyWindow();
}

TEST_F(AfxDialogTest, NestedModalDialogsReturnInTurn) {
    CSweepDialog outer;
    INT_PTR innerResult = 0;
    bool outerDisabled = false;
    outer.m_onInit.push_back([](CSweepDialog&) {});
    // The first step blocks in the inner DoModal, so the second runs inside the inner loop and its
    // Escape ends that dialog. Only then does the first step return, and the third step's Return
    // closes the outer one.
    ModalScript script({
        [&] {
            CSweepDialog inner;
            innerResult = inner.DoModal();
        },
        [&] {
            // The outer dialog is disabled although the inner one was constructed with a null
            // parent.
            outerDisabled = !IsWindowEnabled(outer.m_hWnd);
            ModalScript::Key(VK_ESCAPE);
        },
        [] { ModalScript::Key(VK_RETURN); },
    });
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(innerResult, IDCANCEL);
    EXPECT_TRUE(outerDisabled);
}

class CRunTimeTest : public CWnd {
    DECLARE_DYNCREATE(CRunTimeTest)
};
IMPLEMENT_DYNCREATE(CRunTimeTest, CWnd)

TEST(AfxClasses, RunTimeClassesStringsAndCollections) {
    // CreateObject allocates through the factory that DECLARE_DYNCREATE and IMPLEMENT_DYNCREATE
    // add; the caller owns the object and deletes it below.
    CObject* made = RUNTIME_CLASS(CRunTimeTest)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_FALSE(made->IsKindOf(RUNTIME_CLASS(CDialog)));
    EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, "CRunTimeTest");
    delete made;
    // CDialog has run-time class information but no factory, so the result is null.
    EXPECT_EQ(RUNTIME_CLASS(CDialog)->CreateObject(), nullptr);

    CString text;
    text.Format("%d Hz to %d Hz", 16000, 20000);
    EXPECT_EQ(text, "16000 Hz to 20000 Hz");
    EXPECT_EQ(text.Left(5), "16000");
    EXPECT_EQ(text.Right(2), "Hz");
    EXPECT_EQ(text.Find("to"), 9);
    EXPECT_FALSE(text.LoadString(101)); // no string loader installed

    CArray<int, int> numbers;
    numbers.Add(1);
    numbers.Add(3);
    numbers.InsertAt(1, 2);
    // The array goes from {1, 3} to {1, 2, 3}; growing to index 4 fills the gap with zero and
    // gives {1, 2, 3, 0, 5}. Removing two from the front leaves {3, 0, 5}.
    numbers.SetAtGrow(4, 5);
    EXPECT_EQ(numbers.GetSize(), 5);
    EXPECT_EQ(numbers[1], 2);
    EXPECT_EQ(numbers[3], 0);
    numbers.RemoveAt(0, 2);
    EXPECT_EQ(numbers[0], 3);

    CMap<HWND, HWND, int, int> map;
    // The handles serve purely as keys, so invented values will do.
    auto key = reinterpret_cast<HWND>(0x10);
    map.SetAt(key, 7);
    // Indexing with an absent key creates its entry; this is the one still counted after the other
    // key is removed.
    map[reinterpret_cast<HWND>(0x20)] = 8;
    int value = 0;
    EXPECT_TRUE(map.Lookup(key, value));
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(map.RemoveKey(key));
    EXPECT_FALSE(map.Lookup(key, value));
    EXPECT_EQ(map.GetCount(), 1);
}

TEST_F(AfxDialogTest, ApplicationTakesTheExecutableNameWhenGivenNone) {
    EXPECT_EQ(AfxGetApp(), &m_app);
    EXPECT_STREQ(m_app.m_pszAppName, "Veltrane");
    EXPECT_EQ(AfxGetResourceHandle(), m_app.m_hInstance);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

// Uses no fixture, so this is the only application object while the test runs. The expected name
// is that of the test executable and changes if the binary is renamed.
TEST(AfxApplication, NamelessApplicationIsNamedAfterTheExecutable) {
    CWinApp app;
    EXPECT_STREQ(app.m_pszAppName, "afx_tests");
    EXPECT_EQ(AfxGetApp(), &app);
}

} // namespace
