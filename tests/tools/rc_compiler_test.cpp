// The fixture script every_statement.rc is compiled by the build into this test; these cases
// read its resources back through the layer's own loaders.
#include "platform/base/accelerators.h"
#include "platform/base/menu_flags.h"
#include "platform/base/resource.h"
#include "platform/base/resource_formats.h"
#include "platform/base/resource_templates.h"
#include "platform/base/style_constants.h"
#include "tools/rc/compiled_resource.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Looks up the resources linked into the test program and compares each with the value its
// statement should have produced. Bytes and String reduce raw data and string-table entries to
// plain values, while dialogs, menus, toolbars and version data go through the template loaders,
// whose optional result is asserted before it is dereferenced. The cases share no state and may
// run in any order. The last one differs: it runs the compiler inside the test on the same script
// and examines the result object instead of the linked data.
std::vector<BYTE> Bytes(LPCSTR name, LPCSTR type) {
    HRSRC found = FindResourceA(nullptr, name, type);
    if (found == nullptr) {
        // A missing resource gives the same empty vector as one of zero length, so a test that
        // must tell them apart calls FindResourceA itself.
        return {};
    }
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
    return std::vector<BYTE>(data, data + SizeofResource(nullptr, found));
}

std::string String(UINT id) {
    char buffer[256];
    // A null module means the running program, and a length of 0 gives an empty string whether the
    // text is empty or absent.
    const int length = LoadStringA(nullptr, id, buffer, sizeof buffer);
    return std::string(buffer, static_cast<std::size_t>(length));
}

} // namespace

// Dialog 200 uses the optional parts of the extended form together: extended style, menu, window
// class and a font with weight, italic and charset. The menu is given by number and the class by
// text, so both kinds of TemplateName are compared.
TEST(RcCompiler, DialogExKeepsEveryFieldAndControl) {
    const auto dialog = LoadDialogTemplate(nullptr, MAKEINTRESOURCEA(200));
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->style, DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(dialog->exStyle, WS_EX_APPWINDOW | WS_EX_TOPMOST);
    EXPECT_EQ(dialog->x, 10);
    EXPECT_EQ(dialog->cy, 90);
    EXPECT_EQ(dialog->caption, "제목 \"quoted\"");
    EXPECT_EQ(dialog->menu, TemplateName::Id(210));
    EXPECT_EQ(dialog->windowClass, TemplateName::Text("FixtureDialog"));
    EXPECT_EQ(dialog->font.pointSize, 9);
    EXPECT_EQ(dialog->font.face, "MS Shell Dlg");
    EXPECT_EQ(dialog->font.weight, 700);
    EXPECT_TRUE(dialog->font.italic);
    EXPECT_EQ(dialog->font.charset, 0x81);

    struct Expected {
        int id;
        const char* className;
        DWORD style;
        DWORD exStyle;
        TemplateName text;
        short x, y, cx, cy;
    };
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // Rows stand in the order of the template's controls and are matched by position, because the
    // id -1 occurs twice and cannot serve as a key. Rows that start from WS_CHILD instead of child
    // expect a control without WS_VISIBLE. An absent text, TemplateName{}, is distinct from the
    // empty Text("") of the group box, and the last row's -5 and -6 show that coordinates keep
    // their sign.
    const std::vector<Expected> expected{
        {300, "Static", child | SS_LEFT | WS_GROUP, 0, TemplateName::Text("left"), 1, 2, 30, 8},
        {301, "Static", child | SS_RIGHT | WS_GROUP | SS_NOPREFIX, 0, TemplateName::Text("right"),
         1, 12, 30, 8},
        {302, "Static", child | SS_CENTER | SS_NOTIFY, 0, TemplateName::Text("안녕하세요"), 1, 22,
         30, 8},
        {303, "Button", WS_CHILD | BS_PUSHBUTTON | WS_TABSTOP, 0, TemplateName::Text("push"), 40, 2,
         40, 14},
        {1, "Button", child | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, WS_EX_STATICEDGE,
         TemplateName::Text("default"), 40, 20, 40, 14},
        {-1, "Button", child | BS_GROUPBOX, 0, TemplateName::Text(""), 0, 0, 180, 90},
        {306, "Button", child | BS_CHECKBOX | WS_TABSTOP, 0, TemplateName::Text("check"), 90, 2, 40,
         10},
        {307, "Button", child | BS_AUTOCHECKBOX | WS_TABSTOP, 0, TemplateName::Text("auto"), 90, 14,
         40, 10},
        {308, "Button", child | BS_RADIOBUTTON, 0, TemplateName::Text("radio"), 90, 26, 40, 10},
        {309, "Button", child | BS_AUTORADIOBUTTON, 0, TemplateName::Text("auto radio"), 90, 38, 40,
         10},
        {310, "Edit", child | ES_RIGHT | ES_NUMBER | WS_TABSTOP, WS_EX_STATICEDGE, TemplateName{},
         130, 2, 40, 12},
        {311, "Static", child | SS_ICON, 0, TemplateName::Id(500), 130, 20, 0, 0},
        {-1, "Static", child | SS_BITMAP | 0x0101, 0, TemplateName::Id(501), 130, 40, 11, 10},
        {313, "FixtureClass", WS_CHILD | 0x7, 0x20, TemplateName::Text("custom"), -5, -6, 7, 8},
    };
    // The loop below indexes controls by the expected count, so a differing count has to end the
    // test here.
    ASSERT_EQ(dialog->controls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const DialogControlTemplate& c = dialog->controls[i];
        const Expected& e = expected[i];
        EXPECT_EQ(c.id, e.id);
        EXPECT_EQ(c.className, e.className);
        EXPECT_EQ(c.style, e.style);
        EXPECT_EQ(c.exStyle, e.exStyle);
        EXPECT_EQ(c.text, e.text);
        // Comparing the four numbers as one vector makes a failure print the whole rectangle.
        EXPECT_EQ((std::vector<short>{c.x, c.y, c.cx, c.cy}),
                  (std::vector<short>{e.x, e.y, e.cx, e.cy}));
    }
}

TEST(RcCompiler, PlainDialogGetsTheDefaultStyleAndCaptionBit) {
    const auto dialog = LoadDialogTemplate(nullptr, MAKEINTRESOURCEA(201));
    ASSERT_TRUE(dialog.has_value());
    // WS_CAPTION already contains the WS_BORDER bit, so the value is the same with or without
    // naming WS_BORDER; the caption is what adds the remaining bit.
    EXPECT_EQ(dialog->style, WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CAPTION);
    // Without a font statement the size stays 0, and without a menu the name has the kind None
    // instead of id 0.
    EXPECT_EQ(dialog->font.pointSize, 0);
    EXPECT_EQ(dialog->menu.kind, TemplateName::Kind::None);
}

// Menu 210 is the plain form and 211 the extended one; both load into the same item tree, so they
// are checked with the same fields.
TEST(RcCompiler, MenusKeepTheirTreeFlagsAndStates) {
    const auto plain = LoadMenuTemplate(nullptr, MAKEINTRESOURCEA(210));
    ASSERT_TRUE(plain.has_value());
    ASSERT_EQ(plain->items.size(), 2u);
    const MenuItemTemplate& file = plain->items[0];
    EXPECT_TRUE(file.popup);
    EXPECT_EQ(file.text, "&File");
    ASSERT_EQ(file.items.size(), 4u);
    EXPECT_EQ(file.items[0].text, "&Open\tCtrl+O");
    EXPECT_EQ(file.items[0].id, 1001u);
    EXPECT_EQ(file.items[0].state, MFS_CHECKED);
    EXPECT_TRUE(file.items[1].IsSeparator());
    // The options of one item end up in two fields: graying is a state, while the menu break
    // belongs to the type.
    EXPECT_EQ(file.items[2].state, MF_GRAYED);
    EXPECT_EQ(file.items[2].type, MFT_MENUBREAK);
    ASSERT_EQ(file.items[3].items.size(), 1u);
    EXPECT_EQ(file.items[3].items[0].text, "Deep");
    EXPECT_EQ(plain->items[1].type, MFT_RIGHTJUSTIFY);
    EXPECT_FALSE(plain->items[1].popup);

    const auto extended = LoadMenuTemplate(nullptr, MAKEINTRESOURCEA(211));
    ASSERT_TRUE(extended.has_value());
    // at() throws when the menu has no items, which the test framework reports as a failure; the
    // size check then covers the three indexed items.
    const auto& items = extended->items.at(0).items;
    ASSERT_EQ(items.size(), 3u);
    // The result is a position in the list, not a command id: 0 is the item whose id is 2001.
    EXPECT_EQ(FindDefaultMenuItem(items), 0);
    EXPECT_EQ(items[0].id, 2001u);
    EXPECT_TRUE(items[1].IsSeparator());
    EXPECT_EQ(items[2].type, MFT_RADIOCHECK);
    EXPECT_EQ(items[2].state, MFS_CHECKED | MFS_GRAYED);
}

TEST(RcCompiler, StringsIncludedScriptsAndDefinedTexts) {
    EXPECT_EQ(String(400), "plain");
    EXPECT_EQ(String(401), "탭\t과 줄\n");
    EXPECT_EQ(String(402), "from the included script");
    EXPECT_EQ(String(65535), "");
    // The empty text above would also be read for an id that does not exist, so the record itself
    // is looked up, under the string's own id.
    EXPECT_NE(FindResourceA(nullptr, MAKEINTRESOURCEA(65535), RT_STRING), nullptr);
}

// The same 17 bytes are expected under a numbered type and under the named type "GIF", so the type
// must not change how a file is stored.
TEST(RcCompiler, FilesAndInlineDataKeepTheirBytes) {
    const std::vector<BYTE> blob{'G', 'I', 'F', '8', '9', 'a', '-', 'n', 'o',
                                 't', '-', 'r', 'e', 'a', 'l', 'l', 'y'};
    EXPECT_EQ(Bytes(MAKEINTRESOURCEA(600), MAKEINTRESOURCEA(kResourceRcdata)), blob);
    EXPECT_EQ(Bytes(MAKEINTRESOURCEA(168), "GIF"), blob);
    // Here both name and type are texts, and the next check uses a type number of the script's
    // own. The bytes 7, 0 are the word 7 with its low byte first.
    EXPECT_EQ(Bytes("tune", "custom"), (std::vector<BYTE>{7, 0}));
    EXPECT_EQ(Bytes(MAKEINTRESOURCEA(700), MAKEINTRESOURCEA(1234)),
              (std::vector<BYTE>{1, 0, 0, 0}));
    // Words are two bytes, L values four, texts their bytes without a terminating zero.
    EXPECT_EQ(
        Bytes(MAKEINTRESOURCEA(601), MAKEINTRESOURCEA(kResourceRcdata)),
        (std::vector<BYTE>{1, 0, 0x34, 0x12, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12, 'a', 'b', 2, 0}));
    // Resource 602 has no data. Finding it first proves that it exists, since Bytes alone would
    // return an empty vector for a missing one too.
    EXPECT_NE(FindResourceA(nullptr, MAKEINTRESOURCEA(602), MAKEINTRESOURCEA(kResourceRcdata)),
              nullptr);
    EXPECT_TRUE(Bytes(MAKEINTRESOURCEA(602), MAKEINTRESOURCEA(kResourceRcdata)).empty());
}

TEST(RcCompiler, ImagesAreStoredAsTheLoadersExpect) {
    // The bitmap loses its 14-byte file header; icons and cursors stay whole files.
    const std::vector<BYTE> bitmap = Bytes(MAKEINTRESOURCEA(501), RT_BITMAP);
    ASSERT_GE(bitmap.size(), 4u);
    // A bitmap info header starts with its own size, 40; with the file header still in front, the
    // first byte would be the letter B.
    EXPECT_EQ(bitmap[0], 40);
    const std::vector<BYTE> icon = Bytes(MAKEINTRESOURCEA(500), RT_GROUP_ICON);
    ASSERT_GE(icon.size(), 4u);
    // The word at offset 2 of an icon or cursor file is its type, 1 for icons and 2 for cursors,
    // as the check on the cursor below expects.
    EXPECT_EQ(icon[2], 1);
    const std::vector<BYTE> cursor = Bytes(MAKEINTRESOURCEA(502), RT_GROUP_CURSOR);
    ASSERT_GE(cursor.size(), 4u);
    EXPECT_EQ(cursor[2], 2);
}

TEST(RcCompiler, AcceleratorsToolbarAndVersion) {
    HACCEL table = LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(700));
    ASSERT_NE(table, nullptr);
    ACCEL entries[8];
    // With a null buffer the call copies nothing and returns the number of entries; the second
    // call fills the array, which has room for 8.
    ASSERT_EQ(CopyAcceleratorTableA(table, nullptr, 0), 4);
    ASSERT_EQ(CopyAcceleratorTableA(table, entries, 8), 4);
    EXPECT_EQ(entries[0].fVirt, 0);
    EXPECT_EQ(entries[0].key, 3); // ^C is the control character
    EXPECT_EQ(entries[1].key, 'a');
    EXPECT_EQ(entries[2].fVirt, FVIRTKEY | FSHIFT | FCONTROL | FALT | FNOINVERT);
    EXPECT_EQ(entries[2].key, 'B');
    EXPECT_EQ(entries[3].key, 0x75);
    EXPECT_EQ(entries[3].cmd, 4);
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    // The handle is dead after the first destroy: a second destroy reports failure and a copy
    // yields 0 entries.
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    EXPECT_EQ(CopyAcceleratorTableA(table, entries, 8), 0);

    const auto toolbar = LoadToolbarTemplate(nullptr, MAKEINTRESOURCEA(700));
    ASSERT_TRUE(toolbar.has_value());
    EXPECT_EQ(toolbar->buttonWidth, 16);
    EXPECT_EQ(toolbar->buttonHeight, 15);
    // Separators are kept as command 0, so the list preserves the gap between buttons 11 and 12.
    EXPECT_EQ(toolbar->commands, (std::vector<WORD>{11, 0, 12}));

    const auto version = LoadVersionTemplate(nullptr, MAKEINTRESOURCEA(1));
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->fileVersion, (std::array<WORD, 4>{1, 2, 3, 4}));
    EXPECT_EQ(version->productVersion, (std::array<WORD, 4>{5, 6, 7, 8}));
    EXPECT_EQ(version->fileFlagsMask, 0x3Fu);
    EXPECT_EQ(version->fileOs, 0x40004u);
    ASSERT_NE(version->Find("Comments"), nullptr);
    EXPECT_EQ(*version->Find("Comments"), "설명");
    // Each pair is a language and a code page, and the order of the pairs is kept.
    EXPECT_EQ(version->translations,
              (std::vector<std::pair<WORD, WORD>>{{0x412, 1200}, {0x409, 1252}}));
}

TEST(RcCompiler, InProcessCompileListsEveryFileItRead) {
    const CompileResult result =
        CompileScript(VELTRANE_RC_FIXTURES "/every_statement.rc", {VELTRANE_SOURCE_DIR});
    ASSERT_TRUE(result.ok) << result.error;
    // This counts every resource of the fixture script, so adding or removing a statement there
    // changes the number.
    EXPECT_EQ(result.resources.size(), 20u);
    // Matches only the end of each path, because the folders in front depend on where the build
    // runs.
    auto read = [&](const std::string& tail) {
        for (const std::string& file : result.files) {
            // The length test must come first: for a shorter path the unsigned subtraction would
            // wrap and compare would throw.
            if (file.size() >= tail.size() &&
                file.compare(file.size() - tail.size(), tail.size(), tail) == 0) {
                return true;
            }
        }
        return false;
    };
    // Headers, the nested script and the binary files must be listed as well as the main script.
    for (const char* file : {"every_statement.rc", "fixture_ids.h", "style_constants.h",
                             "included.rc", "tiny.ico", "tiny.bmp", "tiny.cur", "blob.gif"}) {
        EXPECT_TRUE(read(file)) << file;
    }
}
