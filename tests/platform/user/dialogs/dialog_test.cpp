/*
 * Checks dialogs and message boxes by running them: forms described in code are turned into
 * windows, driven by keys or clicks, and judged by the results they return and the state of their
 * controls. A modal call does not come back until its box has ended, so those tests first build a
 * ModalScript whose steps act while the box's loop runs, the last one closing it. Steps leave what
 * they saw in locals of the test, which are checked after the call. Modeless dialogs need no
 * script; they are inspected directly and destroyed by the test.
 */
#include "modal_script.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png_file.h"
#include "platform/gdi/stock_fonts.h"
#include "platform/user/dialogs/dialog_api.h"
#include "platform/user/dialogs/dialog_from_template.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/input_api.h"
#include "platform/user/paint_api.h"
#include "platform/user/position_api.h"
#include "platform/user/probe_scope.h"
#include "platform/user/window_api.h"
#include "tests/platform/user/dialogs/dialog_items.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

constexpr int kNameEdit = 101;
constexpr int kCheck = 102;
constexpr int kLabel = 103;

// A small form: a label with a mnemonic, a number edit, a check box, OK (default) and Cancel.
DialogDesc SmallForm() {
    // The item order carries meaning: it is the Tab order, the label stands right before the edit
    // its mnemonic leads to, and OK is items[3], which a later test replaces by index. The label
    // has no WS_TABSTOP, so Tab passes over it.
    DialogDesc dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;
    dialog.x = 10;
    dialog.y = 10;
    dialog.cx = 160;
    dialog.cy = 70;
    dialog.caption = "Sweep";
    dialog.font = {8, 0, false, kDialogFaceName};
    dialog.items = {
        Item(kStaticClass, "&Delay", kLabel, SS_LEFT, 7, 9, 30, 8),
        Item(kEditClass, "500", kNameEdit,
             ES_NUMBER | ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, 40, 7, 50, 12),
        Item(kButtonClass, "&Run at startup", kCheck, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 26, 90, 10),
        Item(kButtonClass, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 54, 49, 48, 14),
        Item(kButtonClass, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 105, 49, 48, 14),
    };
    return dialog;
}

// Ends on OK and Cancel, as a plain dialog procedure does.
INT_PTR EndingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    // TRUE leaves the initial focus to the dialog manager, which gives it to the first Tab stop,
    // here the edit.
    if (message == WM_INITDIALOG) {
        return TRUE;
    }
    // The high word of wParam is the notification and the low word the control id. The check box
    // sends BN_CLICKED too, so the id is tested before the dialog is ended.
    if (message == WM_COMMAND && HIWORD(static_cast<DWORD>(wParam)) == BN_CLICKED) {
        int id = LOWORD(static_cast<DWORD>(wParam));
        if (id == IDOK || id == IDCANCEL) {
            EndDialog(dialog, id);
            return TRUE;
        }
    }
    return FALSE;
}

std::string ArtifactPath(const char* name) {
    std::filesystem::path dir = VELTRANE_ARTIFACT_DIR;
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

class DialogTest : public testing::Test {
protected:
    static void Pump() {
        MSG message;
        // PeekMessageA returns FALSE on an empty queue, so this handles what is waiting and
        // returns; GetMessageA would block there.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
};

TEST_F(DialogTest, DialogFontGivesSevenByTwelveBaseUnits) {
    LOGFONTA logFont = DialogLogFont(kDialogFaceName, 8, 0, false);
    HFONT font = CreateFontIndirectA(&logFont);
    SIZE units = DialogBaseUnitsOf(font);
    EXPECT_EQ(units.cx, 7);
    EXPECT_EQ(units.cy, 12);
    DeleteObject(font);
}

TEST_F(DialogTest, ControlsLandAtTheRectanglesTheBaseUnitsGive) {
    HWND dialog = CreateDialogIndirectParamA(nullptr, SmallForm(), nullptr, EndingProc, 0);
    ASSERT_NE(dialog, nullptr);
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, 280);  // 160 * 7 / 4
    EXPECT_EQ(client.bottom, 105); // 70 * 12 / 8
    // The label traced: left 7 * 7 / 4 = 12.25 gives 12, top 9 * 12 / 8 = 13.5 gives 14, width 30
    // * 7 / 4 = 52.5 gives 53 and height 8 * 12 / 8 is 12, so right is 65 and bottom 26. Halves go
    // up.
    struct Case {
        int id;
        RECT expected;
    };
    // x * 7 / 4 and y * 12 / 8, rounded to the nearest pixel.
    const Case cases[] = {
        {kLabel, {12, 14, 65, 26}},     // 7, 9, 30, 8
        {kNameEdit, {70, 11, 158, 29}}, // 40, 7, 50, 12
        {kCheck, {12, 39, 170, 54}},    // 7, 26, 90, 10
        {IDOK, {95, 74, 179, 95}},      // 54, 49, 48, 14
        {IDCANCEL, {184, 74, 268, 95}}, // 105, 49, 48, 14
    };
    for (const Case& c : cases) {
        RECT rect;
        HWND item = GetDlgItem(dialog, c.id);
        ASSERT_NE(item, nullptr) << c.id;
        GetWindowRect(item, &rect);
        // GetWindowRect answers in screen coordinates while the table is in client ones. A RECT is
        // laid out as two POINTs, hence the cast and the count of 2.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        EXPECT_EQ(rect.left, c.expected.left) << c.id;
        EXPECT_EQ(rect.top, c.expected.top) << c.id;
        EXPECT_EQ(rect.right, c.expected.right) << c.id;
        EXPECT_EQ(rect.bottom, c.expected.bottom) << c.id;
    }
    RECT units{4, 8, 8, 16};
    MapDialogRect(dialog, &units);
    EXPECT_EQ(units.left, 7);
    EXPECT_EQ(units.top, 12);
    DestroyWindow(dialog);
}

TEST_F(DialogTest, InitDialogFocusesTheFirstTabStopAndItemHelpersWork) {
    HWND dialog = CreateDialogIndirectParamA(nullptr, SmallForm(), nullptr, EndingProc, 0);
    ASSERT_NE(dialog, nullptr);
    Pump();
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kNameEdit));
    BOOL translated = FALSE;
    EXPECT_EQ(GetDlgItemInt(dialog, kNameEdit, &translated, FALSE), 500u);
    EXPECT_TRUE(translated);
    SetDlgItemTextA(dialog, kNameEdit, "12a");
    // Digits followed by a letter count as no number. The flag is what tells, as a returned 0
    // could also be a real zero.
    GetDlgItemInt(dialog, kNameEdit, &translated, FALSE);
    EXPECT_FALSE(translated);
    SetDlgItemInt(dialog, kNameEdit, 20000, FALSE);
    char text[16];
    GetDlgItemTextA(dialog, kNameEdit, text, sizeof text);
    EXPECT_STREQ(text, "20000");
    EXPECT_EQ(SendDlgItemMessageA(dialog, kCheck, BM_GETCHECK, 0, 0),
              static_cast<LRESULT>(BST_UNCHECKED));
    CheckDlgButton(dialog, kCheck, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, kCheck), BST_CHECKED);
    // The answer packs the id into the low word and DC_HASDEFID into the high one; the second
    // query shows that DM_SETDEFID moves the default.
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    SendMessageA(dialog, DM_SETDEFID, IDCANCEL, 0);
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELONG(IDCANCEL, DC_HASDEFID));
    DestroyWindow(dialog);
}

TEST_F(DialogTest, TabAndShiftTabWalkTheTabStopsAndWrap) {
    HWND dialog = nullptr;
    std::vector<int> focusIds;
    auto record = [&] { focusIds.push_back(GetDlgCtrlID(GetFocus())); };
    // Key presses and readings are separate steps, so that the dialog's loop can handle a key
    // before the focus is read.
    ModalScript script({
        [&] {
            dialog = GetActiveWindow();
            record();
        },
        [] { ModalScript::Key(VK_TAB); },
        record,
        [] { ModalScript::Key(VK_TAB); },
        record,
        [] { ModalScript::Key(VK_TAB); },
        record,
        [] { ModalScript::Key(VK_TAB); },
        record,
        [] { ModalScript::KeyWith(VK_SHIFT, VK_TAB); },
        record,
        [] { ModalScript::Key(VK_ESCAPE); },
    });
    INT_PTR result = DialogBoxIndirectParamA(nullptr, SmallForm(), nullptr, EndingProc, 0);
    EXPECT_EQ(result, IDCANCEL);
    // Four Tabs go through the stops and wrap from Cancel to the edit; Shift+Tab then wraps the
    // other way, back to Cancel.
    EXPECT_EQ(focusIds, (std::vector<int>{kNameEdit, kCheck, IDOK, IDCANCEL, kNameEdit, IDCANCEL}));
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(DialogTest, EnterPressesTheDefaultOrFocusedButtonAndEscapeCancels) {
    struct Case {
        std::vector<UINT> keys;
        INT_PTR expected;
    };
    // Focus starts in the edit, so one Tab reaches the check box, two OK and three Cancel. Enter
    // prefers a focused push button to the default one; Space presses the button that has the
    // focus.
    const Case cases[] = {
        {{VK_RETURN}, IDOK}, // from the edit: the default button
        {{VK_ESCAPE}, IDCANCEL},
        {{VK_TAB, VK_TAB, VK_TAB, VK_RETURN}, IDCANCEL}, // Cancel focused: Enter presses it
        {{VK_TAB, VK_TAB, VK_SPACE}, IDOK},
    };
    for (const Case& c : cases) {
        std::vector<ModalScript::Step> steps;
        for (UINT key : c.keys) {
            // The key is captured by value: the step runs during the modal call, when the loop
            // variable is gone.
            steps.push_back([key] { ModalScript::Key(key); });
        }
        ModalScript script(steps);
        EXPECT_EQ(DialogBoxIndirectParamA(nullptr, SmallForm(), nullptr, EndingProc, 0),
                  c.expected);
    }
}

TEST_F(DialogTest, AltMnemonicFocusesTheControlAfterItsLabelOrPressesAButton) {
    HWND dialog = nullptr;
    int focusAfterLabel = 0;
    LRESULT checkAfterMnemonic = 0;
    ModalScript script({
        [&] {
            dialog = GetActiveWindow();
            // Moves the focus off the edit first; otherwise finding it there after Alt+D would
            // prove nothing.
            ModalScript::Key(VK_TAB);
        },
        [] { ModalScript::KeyWith(VK_MENU, 'D'); },
        [&] {
            // A label does not take the focus itself, so its mnemonic hands it to the next
            // control.
            focusAfterLabel = GetDlgCtrlID(GetFocus());
            ModalScript::KeyWith(VK_MENU, 'R');
        },
        [&] {
            // Read while the dialog still exists, since Escape ends it and its controls with it.
            // Alt+R has pressed the auto check box, which went from unchecked to checked.
            checkAfterMnemonic = SendDlgItemMessageA(dialog, kCheck, BM_GETCHECK, 0, 0);
            ModalScript::Key(VK_ESCAPE);
        },
    });
    DialogBoxIndirectParamA(nullptr, SmallForm(), nullptr, EndingProc, 0);
    EXPECT_EQ(focusAfterLabel, kNameEdit);
    EXPECT_EQ(checkAfterMnemonic, static_cast<LRESULT>(BST_CHECKED));
}

TEST_F(DialogTest, MessageBoxAnswersEachButtonAndKey) {
    struct Case {
        UINT type;
        std::vector<UINT> keys;
        int expected;
    };
    // Escape answers with Cancel where there is one, with No in a Yes/No box and with OK in a box
    // that has only OK. Letters press the button of that mnemonic without Alt, and MB_DEFBUTTON2
    // changes Enter's answer but not a letter's.
    const Case cases[] = {
        {MB_OK | MB_ICONHAND, {VK_RETURN}, IDOK},
        {MB_OK, {VK_ESCAPE}, IDOK},
        {MB_OK, {VK_SPACE}, IDOK},
        {MB_OKCANCEL, {VK_RETURN}, IDOK},
        {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
        {MB_OKCANCEL, {VK_TAB, VK_RETURN}, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, {VK_RETURN}, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, {VK_RETURN}, IDNO},
        {MB_YESNO, {'N'}, IDNO},
        {MB_YESNO | MB_DEFBUTTON2, {'Y'}, IDYES},
        {MB_YESNO, {VK_ESCAPE}, IDNO},
        {MB_YESNO, {VK_RIGHT, VK_SPACE}, IDNO},
        {MB_YESNOCANCEL, {VK_ESCAPE}, IDCANCEL},
    };
    for (const Case& c : cases) {
        std::vector<ModalScript::Step> steps;
        for (UINT key : c.keys) {
            steps.push_back([key] { ModalScript::Key(key); });
        }
        ModalScript script(steps);
        EXPECT_EQ(MessageBoxA(nullptr, "Question?", "Veltrane", c.type), c.expected)
            << "type " << c.type << " first key " << c.keys.front();
    }
}

TEST_F(DialogTest, MessageBoxButtonClickedWithTheMouse) {
    ModalScript script({[] {
        HWND box = GetActiveWindow();
        RECT rect;
        GetWindowRect(GetDlgItem(box, IDNO), &rect);
        // GetWindowRect gives screen coordinates, and the middle of the button is a point inside
        // it whatever its size or place.
        ModalScript::Screen().Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }});
    EXPECT_EQ(MessageBoxA(nullptr, "Stop the sweep?", "kestrune", MB_YESNO), IDNO);
}

TEST_F(DialogTest, ModalOverModalDisablesEachOwnerInTurn) {
    HWND outer = nullptr;
    HWND box = nullptr;
    // Both flags start as true, so the false expected at the end can only come from a step that
    // ran and looked.
    bool outerEnabledUnderBox = true;
    bool ownerEnabledUnderOuter = true;
    int boxResult = 0;
    RegisterStandardControls();
    HWND owner = CreateWindowExA(0, kStaticClass, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    ModalScript script({
        [&] {
            outer = GetActiveWindow();
            ownerEnabledUnderOuter = IsWindowEnabled(owner);
            // This step blocks in the inner box's own modal loop, in which the next step runs.
            // boxResult is set only after Y has closed that box, and then the third step finds the
            // outer dialog enabled and active again.
            boxResult = MessageBoxA(outer, "Inner", "Nested", MB_YESNO);
        },
        [&] {
            box = GetActiveWindow();
            outerEnabledUnderBox = IsWindowEnabled(outer);
            ModalScript::Key('Y');
        },
        [&] {
            EXPECT_TRUE(IsWindowEnabled(outer));
            EXPECT_EQ(GetActiveWindow(), outer);
            ModalScript::Key(VK_RETURN);
        },
    });
    INT_PTR result = DialogBoxIndirectParamA(nullptr, SmallForm(), owner, EndingProc, 0);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(boxResult, IDYES);
    EXPECT_NE(box, outer);
    EXPECT_FALSE(ownerEnabledUnderOuter);
    EXPECT_FALSE(outerEnabledUnderBox);
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

TEST_F(DialogTest, ScreenshotsOfAMessageBoxAndASmallDialog) {
    bool savedBox = false;
    bool savedDialog = false;
    {
        // The blocks end one script before the next is built. The empty step puts a turn of the
        // box's loop before the picture is taken.
        ModalScript script({
            [] {},
            [&] {
                savedBox = ModalScript::Screen().SaveSnapshot(ArtifactPath("message_box.png"));
                ModalScript::Key(VK_RETURN);
            },
        });
        MessageBoxA(nullptr,
                    "The sweep numbers must lie between 0 and 32767. The lower frequency is "
                    "swapped with the upper one when it is greater.",
                    "kestrune", MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
    }
    {
        ModalScript script({
            [] { ModalScript::Key(VK_TAB); },
            [&] {
                savedDialog = ModalScript::Screen().SaveSnapshot(ArtifactPath("small_dialog.png"));
                ModalScript::Key(VK_ESCAPE);
            },
        });
        DialogBoxIndirectParamA(nullptr, SmallForm(), nullptr, EndingProc, 0);
    }
    EXPECT_TRUE(savedBox);
    EXPECT_TRUE(savedDialog);
}

TEST_F(DialogTest, MessageBoxIconsAreDrawnAndMasked) {
    for (UINT type : {MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONASTERISK}) {
        HICON icon = MessageBoxIcon(type);
        ASSERT_NE(icon, nullptr);
        SIZE size = GetIconSize(icon);
        EXPECT_EQ(size.cx, 32);
        EXPECT_EQ(size.cy, 32);
        EXPECT_EQ(MessageBoxIcon(type), icon); // made once
    }
    EXPECT_EQ(MessageBoxIcon(0), nullptr);
}

} // namespace

namespace {

TEST_F(DialogTest, TypedTemplateBecomesADialogWithItsControls) {
    DialogTemplate resource;
    resource.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
    resource.cx = 100;
    resource.cy = 40;
    resource.caption = "About";
    resource.font.pointSize = 8;
    resource.font.face = kDialogFaceName;
    DialogControlTemplate ok;
    ok.id = IDOK;
    // WS_VISIBLE has to be given here, as a template control is filled in by hand; Item() adds it
    // for the forms built in code.
    ok.style = BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
    ok.x = 44;
    ok.y = 20;
    ok.cx = 50;
    ok.cy = 14;
    ok.className = kButtonClass;
    ok.text = TemplateName::Text("OK");
    resource.controls.push_back(ok);
    // The typed resource is first turned into the same kind of description SmallForm gives, so
    // both are created by the same call.
    DialogDesc desc = DialogDescFromTemplate(resource);
    HWND dialog = CreateDialogIndirectParamA(nullptr, desc, nullptr, EndingProc, 0);
    ASSERT_NE(dialog, nullptr);
    RECT rect;
    GetWindowRect(GetDlgItem(dialog, IDOK), &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, 77); // 44 * 7 / 4
    EXPECT_EQ(rect.top, 30);  // 20 * 12 / 8
    char caption[16];
    GetWindowTextA(dialog, caption, sizeof caption);
    EXPECT_STREQ(caption, "About");
    DestroyWindow(dialog);
}

} // namespace

namespace {

constexpr int kHide = 1007;

// Records the item states of its owner-drawn buttons and ends with the id of the button
// pressed, whatever it is.
struct OwnerDrawRecord {
    // One entry per WM_DRAWITEM for kHide, holding ODS_DEFAULT or 0, the other state bits masked
    // away.
    std::vector<UINT> defaultStates;
};
OwnerDrawRecord g_ownerDraw;

INT_PTR EndingOnAnyButtonProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // Made owner-drawn after the controls exist, as a control class attached to the
        // template's default push button does.
        HWND hide = GetDlgItem(dialog, kHide);
        // BS_DEFPUSHBUTTON is itself one of the values under BS_TYPEMASK, so writing BS_OWNERDRAW
        // there wipes it from the style. Bits outside the mask, such as WS_TABSTOP, stay, but the
        // style no longer tells which button is the default.
        SetWindowLongPtrA(hide, GWL_STYLE,
                          (GetWindowLongPtrA(hide, GWL_STYLE) & ~BS_TYPEMASK) | BS_OWNERDRAW);
        return TRUE;
    }
    if (message == WM_DRAWITEM) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlID == kHide) {
            g_ownerDraw.defaultStates.push_back(item->itemState & ODS_DEFAULT);
        }
        return TRUE;
    }
    if (message == WM_COMMAND && HIWORD(static_cast<DWORD>(wParam)) == BN_CLICKED) {
        // The id becomes the result, so a press of kHide, which EndingProc would ignore, can be
        // told from OK.
        EndDialog(dialog, LOWORD(static_cast<DWORD>(wParam)));
        return TRUE;
    }
    return FALSE;
}

} // namespace

// The template's default push button stays the default once it is owner-drawn: Enter in the
// edit presses it, not IDOK, and it is drawn with ODS_DEFAULT.
TEST_F(DialogTest, DefaultButtonMadeOwnerDrawnStaysTheDefault) {
    DialogDesc form = SmallForm();
    // Takes the place of OK at index 3, with the same position and default style; the form then
    // has no IDOK button.
    form.items[3] =
        Item(kButtonClass, "Hide", kHide, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 54, 49, 48, 14);
    g_ownerDraw = {};
    ModalScript script({[] {
        // The two calls force a drawing now, before Enter closes the dialog, so that a state is
        // recorded with the button already owner-drawn.
        InvalidateRect(GetDlgItem(GetActiveWindow(), kHide), nullptr, TRUE);
        UpdateWindow(GetDlgItem(GetActiveWindow(), kHide));
        ModalScript::Key(VK_RETURN);
    }});
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, form, nullptr, EndingOnAnyButtonProc, 0), kHide);
    ASSERT_FALSE(g_ownerDraw.defaultStates.empty());
    EXPECT_EQ(g_ownerDraw.defaultStates.back(), ODS_DEFAULT);
}

// DS_SYSMODAL makes the box topmost, above a topmost-less window made after it; with
// DS_SETFOREGROUND it takes the foreground when it opens.
TEST_F(DialogTest, SystemModalBoxIsTopmostAndTakesTheForeground) {
    DialogDesc form = SmallForm();
    form.style |= DS_SYSMODAL | DS_SETFOREGROUND;
    // Without WS_VISIBLE it is left to the modal call to show the box.
    form.style &= ~WS_VISIBLE;
    DWORD exStyle = 0;
    HWND foreground = nullptr, box = nullptr, topAfterOther = nullptr;
    HWND other = nullptr;
    ModalScript script({[&] {
        box = GetActiveWindow();
        exStyle = static_cast<DWORD>(GetWindowLongPtrA(box, GWL_EXSTYLE));
        foreground = GetForegroundWindow();
        DialogDesc plain = SmallForm();
        other = CreateDialogIndirectParamA(nullptr, plain, nullptr, EndingProc, 0);
        // An ordinary window made later would go on top; the topmost box has to keep its place
        // above it.
        topAfterOther = GetTopWindow(nullptr);
        // Gone before Escape is sent, so that the key is left for the box.
        DestroyWindow(other);
        ModalScript::Key(VK_ESCAPE);
    }});
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, form, nullptr, EndingProc, 0), IDCANCEL);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    EXPECT_EQ(foreground, box);
    EXPECT_EQ(topAfterOther, box);
}

namespace {

// While the layer asks a window for what it would show, what the window does in answer stays
// off the screen: no modal box runs and the foreground stays; both come back after the scope.
TEST_F(DialogTest, AProbeScopeRefusesModalBoxesAndKeepsTheForeground) {
    HWND first = CreateDialogIndirectParamA(nullptr, SmallForm(), nullptr, EndingProc, 0);
    HWND second = CreateDialogIndirectParamA(nullptr, SmallForm(), nullptr, EndingProc, 0);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(SetForegroundWindow(first));
    {
        // The probe lasts as long as this object; the braces end it before the checks that things
        // work again.
        CProbeScope probe;
        EXPECT_TRUE(IsProbeRunning());
        // Refused calls return at once with their failure values, -1 for a dialog and 0 for a
        // message box, so no script is needed here to close them.
        EXPECT_EQ(DialogBoxIndirectParamA(nullptr, SmallForm(), nullptr, EndingProc, 0), -1);
        EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OK), 0);
        EXPECT_FALSE(SetForegroundWindow(second));
        EXPECT_EQ(GetForegroundWindow(), first);
    }
    EXPECT_FALSE(IsProbeRunning());
    EXPECT_TRUE(SetForegroundWindow(second));
    EXPECT_EQ(GetForegroundWindow(), second);
    ModalScript script({[] { ModalScript::Key(VK_ESCAPE); }});
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, SmallForm(), nullptr, EndingProc, 0), IDCANCEL);
    DestroyWindow(first);
    DestroyWindow(second);
}

} // namespace
