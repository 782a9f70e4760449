/*
 * Builds sample templates, writes them to bytes and parses those bytes back, then damages the
 * bytes and expects the parsers to refuse them. The Sample functions feed both kinds of test, and
 * Layouts pairs each layout's bytes with its parser, so one loop can treat them alike. The
 * LoadString test stands apart: it reads a string that a file-scope registrar registers during
 * static initialisation, before the tests run.
 */
#include "platform/base/accelerator_table.h"
#include "platform/base/dialog_template.h"
#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/base/menu_flags.h"
#include "platform/base/menu_template.h"
#include "platform/base/resource.h"
#include "platform/base/resource_formats.h"
#include "platform/base/resource_table.h"
#include "platform/base/toolbar_template.h"
#include "platform/base/version_template.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Uses values that are easily lost on the way: a negative coordinate, an id of -1, multi-byte
// text, and control names given as text, as an id and not at all.
DialogTemplate SampleDialog() {
    DialogTemplate dialog;
    dialog.style = 0x80C80040;
    dialog.exStyle = 0x40000;
    dialog.x = -3;
    dialog.cx = 207;
    dialog.cy = 215;
    dialog.menu = TemplateName::Id(129);
    dialog.windowClass = TemplateName::Text("Class");
    dialog.caption = "모기";
    dialog.font = DialogFont{8, 400, true, 0x81, "MS Shell Dlg"};
    dialog.controls.push_back(
        {1007, 0x50010001, 0, 155, 115, 44, 14, "Button", TemplateName::Text("닫기")});
    dialog.controls.push_back(
        {-1, 0x5000000E, 0x20, 8, 179, 11, 10, "Static", TemplateName::Id(148)});
    dialog.controls.push_back({1002, 0x50012082, 0x20000, 50, 145, 30, 12, "Edit", TemplateName{}});
    return dialog;
}

// The default item occurs directly in the popup and again in the nested menu, while the top level
// has none of its own.
MenuTemplate SampleMenu() {
    MenuItemTemplate open{0, MFS_DEFAULT, 32779, "&Open", false, {}};
    MenuItemTemplate separator{MFT_SEPARATOR, 0, 0, "", false, {}};
    MenuItemTemplate nested{0, 0, 0, "More", true, {open}};
    MenuItemTemplate popup{0, 0, 0, "Popup", true, {open, separator, nested}};
    return MenuTemplate{{popup}};
}

VersionTemplate SampleVersion() {
    VersionTemplate version;
    version.fileVersion = {1, 0, 0, 1};
    version.productVersion = {1, 0, 0, 1};
    version.fileOs = 4;
    version.tables.push_back({"041204b0", {{"ProductName", "Veltrane"}}});
    version.translations.emplace_back(0x412, 1200);
    return version;
}

using Parser = std::function<bool(const std::vector<BYTE>&)>;

struct LayoutCase {
    const char* name;
    std::vector<BYTE> bytes;
    Parser parses;
};

std::vector<LayoutCase> Layouts() {
    // The parsers return optionals of different types. The wrapper keeps only whether there is a
    // value, so all five fit one function type.
    auto wrap = [](auto parse) {
        return
            [parse](const std::vector<BYTE>& b) { return parse(b.data(), b.size()).has_value(); };
    };
    return {
        {"dialog", SerializeDialogTemplate(SampleDialog()), wrap(ParseDialogTemplate)},
        {"menu", SerializeMenuTemplate(SampleMenu()), wrap(ParseMenuTemplate)},
        {"accelerators", SerializeAcceleratorTable({{FVIRTKEY | FCONTROL, 'C', 57634}}),
         wrap(ParseAcceleratorTable)},
        {"toolbar", SerializeToolbarTemplate({16, 15, {57635, 0, 57664}}),
         wrap(ParseToolbarTemplate)},
        {"version", SerializeVersionTemplate(SampleVersion()), wrap(ParseVersionTemplate)},
    };
}

} // namespace

TEST(ResourceTemplates, SerializedTemplatesReadBackTheSame) {
    const DialogTemplate dialog = SampleDialog();
    const std::vector<BYTE> dialogBytes = SerializeDialogTemplate(dialog);
    const auto parsedDialog = ParseDialogTemplate(dialogBytes.data(), dialogBytes.size());
    ASSERT_TRUE(parsedDialog.has_value());
    // Equal bytes alone wouldn't reveal a field that the serializer leaves out, so some values are
    // also checked directly.
    EXPECT_EQ(SerializeDialogTemplate(*parsedDialog), dialogBytes);
    EXPECT_EQ(parsedDialog->caption, "모기");
    EXPECT_EQ(parsedDialog->FindControl(-1)->text, TemplateName::Id(148));
    EXPECT_EQ(parsedDialog->FindControl(999), nullptr);

    const std::vector<BYTE> menuBytes = SerializeMenuTemplate(SampleMenu());
    const auto menu = ParseMenuTemplate(menuBytes.data(), menuBytes.size());
    ASSERT_TRUE(menu.has_value());
    EXPECT_EQ(SerializeMenuTemplate(*menu), menuBytes);
    EXPECT_EQ(FindDefaultMenuItem(menu->items[0].items), 0);
    // The top level holds only the popup, and the search doesn't descend into it, hence -1.
    EXPECT_EQ(FindDefaultMenuItem(menu->items), -1);
    EXPECT_TRUE(menu->items[0].items[1].IsSeparator());

    const std::vector<BYTE> versionBytes = SerializeVersionTemplate(SampleVersion());
    const auto version = ParseVersionTemplate(versionBytes.data(), versionBytes.size());
    ASSERT_TRUE(version.has_value());
    ASSERT_NE(version->Find("ProductName"), nullptr);
    EXPECT_EQ(*version->Find("ProductName"), "Veltrane");
    EXPECT_EQ(version->Find("Nothing"), nullptr);
}

// Every cut of a valid template, every extra byte and another layout's tag read as damaged:
// the parsers never read past the end, and never take a part for the whole.
TEST(ResourceTemplates, DamagedBytesAreRefused) {
    for (const LayoutCase& layout : Layouts()) {
        SCOPED_TRACE(layout.name);
        // The intact bytes must parse first, or the refusals below would prove nothing.
        ASSERT_TRUE(layout.parses(layout.bytes));
        for (std::size_t size = 0; size < layout.bytes.size(); ++size) {
            const std::vector<BYTE> cut(layout.bytes.begin(),
                                        layout.bytes.begin() + static_cast<long>(size));
            EXPECT_FALSE(layout.parses(cut)) << "cut at " << size;
        }
        std::vector<BYTE> longer = layout.bytes;
        longer.push_back(0);
        EXPECT_FALSE(layout.parses(longer));
        std::vector<BYTE> retagged = layout.bytes;
        // Index 3 lies in the tag at the front. Everything after it stays intact, so the tag alone
        // must cause the refusal.
        retagged[3] = '9';
        EXPECT_FALSE(layout.parses(retagged));
    }
    EXPECT_FALSE(ParseDialogTemplate(nullptr, 10).has_value());
}

TEST(ResourceTemplates, BadNameKindsAndDeepMenusAreRefused) {
    std::vector<BYTE> dialog = SerializeDialogTemplate(SampleDialog());
    // The offset is 20: the tag, two four-byte styles, and 8 bytes of position and size.
    dialog[4 + 4 + 4 + 8] = 3; // the menu's name kind
    EXPECT_FALSE(ParseDialogTemplate(dialog.data(), dialog.size()).has_value());

    // The italic flag after the point size and weight (found by the fuzzer: a value other
    // than 0 or 1 read as true and would not write back the same).
    dialog = SerializeDialogTemplate(SampleDialog());
    // Walks to the flag field by field: 20 bytes before the menu name, 3 for that name, 8 for the
    // class name, 2 plus 6 for the caption, then 2 each for size and weight, which makes 43. A
    // change to the layout or to the sample moves it; the assertion below is there to notice.
    const std::size_t italic = 4 + 4 + 4 + 8 + 3 + 8 + 2 + std::string("모기").size() + 2 + 2;
    ASSERT_EQ(dialog[italic], 1);
    dialog[italic] = 9;
    EXPECT_FALSE(ParseDialogTemplate(dialog.data(), dialog.size()).has_value());

    MenuItemTemplate item{0, 0, 1, "leaf", false, {}};
    // Wraps the leaf in 18 popups, which makes 19 levels. The parser must refuse the menu for its
    // depth.
    for (int depth = 0; depth < 18; ++depth) {
        item = MenuItemTemplate{0, 0, 0, "popup", true, {item}};
    }
    const std::vector<BYTE> deep = SerializeMenuTemplate(MenuTemplate{{item}});
    EXPECT_FALSE(ParseMenuTemplate(deep.data(), deep.size()).has_value());
}

namespace {

// "가나" is six bytes of UTF-8: a cut must not split a character.
const BYTE kKorean[] = {0xEA, 0xB0, 0x80, 0xEB, 0x82, 0x98};
// The six stored bytes include no terminator, so the load has to add one itself.
const ResourceRecord kStrings[] = {
    {RT_STRING, MAKEINTRESOURCEA(7401), kKorean, sizeof(kKorean)},
};
const ResourceRegistrar kStringRegistrar(kStrings, std::size(kStrings));

} // namespace

TEST(LoadString, CutsAtACharacterBoundaryAndAlwaysTerminates) {
    struct Case {
        int bufferMax;
        int copied;
    };
    // One byte goes to the terminator and the rest takes whole characters of three bytes. A buffer
    // of 7 holds both; 6 leaves five bytes, enough for one character; 3 leaves two, enough for
    // none.
    for (const Case& c :
         {Case{64, 6}, Case{7, 6}, Case{6, 3}, Case{4, 3}, Case{3, 0}, Case{1, 0}}) {
        SCOPED_TRACE(c.bufferMax);
        char buffer[64];
        // Filled with a non-zero byte, so a terminator found below must have been written by the
        // call.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(LoadStringA(nullptr, 7401, buffer, c.bufferMax), c.copied);
        EXPECT_EQ(buffer[c.copied], '\0');
        EXPECT_EQ(std::memcmp(buffer, kKorean, static_cast<std::size_t>(c.copied)), 0);
    }
    char buffer[8];
    SetLastError(0);
    EXPECT_EQ(LoadStringA(nullptr, 7402, buffer, sizeof buffer), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(LoadStringA(nullptr, 0x17401, buffer, sizeof buffer), 0);
    // The string exists, so it's the null buffer that makes this call fail.
    EXPECT_EQ(LoadStringA(nullptr, 7401, nullptr, 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}
