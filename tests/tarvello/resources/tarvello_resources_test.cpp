// Every resource tarvello loads, with the ids, texts, styles, positions, sizes and counts its
// code relies on, written out here rather than taken from the id header.
#include "platform/base/accelerators.h"
#include "platform/base/resource_templates.h"
#include "platform/base/style_constants.h"
#include "tests/support/template_expectations.h"

#include <gtest/gtest.h>

namespace {

// Style, size and font are compared exactly, while the caption is only searched for two parts, so
// its remaining wording can change without failing here.
TEST(TarvelloResources, AboutBoxDialog100) {
    const auto dialog = LoadDialogTemplate(nullptr, MAKEINTRESOURCEA(100));
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->style, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT |
                                 DS_SYSMODAL | DS_SETFOREGROUND);
    // These are dialog units, which scale with the dialog's font, not pixels.
    EXPECT_EQ(dialog->cx, 235);
    EXPECT_EQ(dialog->cy, 132);
    EXPECT_EQ(dialog->font.face, "Verdana");
    EXPECT_EQ(dialog->font.pointSize, 8);
    EXPECT_NE(dialog->caption.find("Veltrane"), std::string::npos);
    EXPECT_NE(dialog->caption.find('@'), std::string::npos);
    // SS_LEFT is zero, so the only bit this puts into a row is WS_GROUP.
    const DWORD text = SS_LEFT | WS_GROUP;
    ExpectControls(
        *dialog,
        {
            {1, "Button", "확인(&O)", 23, 105, 50, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 0,
             0},
            {-1, "Static",
             "이 프로그램은 16000Hz 에서 20000Hz 사이의 인간이 들을 수 있는 범위를 벗어난 "
             "고주파를 발생시킵니다. 하지만 개나 고양이같은 동물들은 이 소리를 들을 수도 "
             "있습니다.",
             15, 11, 207, 25, text, WS_TABSTOP, 0},
            {-1, "Static", nullptr, 15, 69, 206, 24, text, WS_TABSTOP, 0},
            {1000, "Button", "종료(&X)", 165, 105, 50, 14, WS_TABSTOP, BS_TYPEMASK, 0},
            {-1, "Static",
             "이 소리는 모기나 다른 해충들에게 견디기 힘든 고통을 주므로 모기나 해충이 "
             "날아다닐 수 없도록 만듭니다",
             16, 42, 212, 18, text, WS_TABSTOP, 0},
            {1001, "Button", "윈도시작시 자동실행", 79, 105, 78, 13, WS_TABSTOP, BS_TYPEMASK, 0},
        });
}

TEST(TarvelloResources, FrameMenu128) {
    const auto menu = LoadMenuTemplate(nullptr, MAKEINTRESOURCEA(128));
    ASSERT_TRUE(menu.has_value());
    struct Item {
        UINT id;
        const char* text;
    };
    const std::vector<std::pair<const char*, std::vector<Item>>> expected{
        {"&File", {{57665, "E&xit"}}},
        {"&Edit",
         {{57643, "&Undo\tCtrl+Z"},
          {0, nullptr},
          {57635, "Cu&t\tCtrl+X"},
          {57634, "&Copy\tCtrl+C"},
          {57637, "&Paste\tCtrl+V"}}},
        {"&View", {{59392, "&Toolbar"}, {59393, "&Status Bar"}}},
        {"&Help", {{57664, "&About 1..."}}},
    };
    // Both size checks have to stop the test, because the loops index the expected rows and the
    // loaded items in step; &Edit, for one, needs five entries with its separator counted.
    ASSERT_EQ(menu->items.size(), expected.size());
    for (std::size_t p = 0; p < expected.size(); ++p) {
        const MenuItemTemplate& popup = menu->items[p];
        EXPECT_EQ(popup.text, expected[p].first);
        ASSERT_EQ(popup.items.size(), expected[p].second.size());
        for (std::size_t i = 0; i < popup.items.size(); ++i) {
            const Item& e = expected[p].second[i];
            // A null text marks a separator row: its id of 0 is not compared, and moving on keeps
            // the null pointer out of the string comparison below.
            if (e.text == nullptr) {
                EXPECT_TRUE(popup.items[i].IsSeparator());
                continue;
            }
            EXPECT_EQ(popup.items[i].id, e.id);
            EXPECT_EQ(popup.items[i].text, e.text);
        }
    }
}

TEST(TarvelloResources, Accelerators128) {
    HACCEL table = LoadAcceleratorsA(nullptr, MAKEINTRESOURCEA(128));
    ASSERT_NE(table, nullptr);
    std::vector<ACCEL> entries(16);
    // The copy returns how many entries it wrote, and the resize trims the vector to that. Room
    // for 16 lets a surplus show: a table of twelve gives size 12 and fails against the ten
    // expected, where a buffer of ten would hide the extra two.
    entries.resize(static_cast<std::size_t>(CopyAcceleratorTableA(table, entries.data(), 16)));
    // The entries are copies, so the table can go before the checks, and a failing ASSERT further
    // down cannot leak it.
    DestroyAcceleratorTable(table);
    struct Key {
        WORD key;
        BYTE modifiers;
        WORD cmd;
    };
    // Rows are compared by position, so the order in the resource counts too. Some commands have
    // two keys: 57634 is reached by 'C' and by 0x2D, both with Ctrl.
    const std::vector<Key> expected{
        {'C', FCONTROL, 57634}, {0x2D, FCONTROL, 57634}, {'V', FCONTROL, 57637},
        {0x2D, FSHIFT, 57637},  {0x08, FALT, 57643},     {'Z', FCONTROL, 57643},
        {0x2E, FSHIFT, 57635},  {'X', FCONTROL, 57635},  {0x75, 0, 57680},
        {0x75, FSHIFT, 57681},
    };
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].key, expected[i].key);
        // The mask drops FVIRTKEY, which is checked on its own below, so a key without modifiers,
        // such as the 0x75 that sends 57680, compares as 0.
        EXPECT_EQ(entries[i].fVirt & (FSHIFT | FCONTROL | FALT), expected[i].modifiers);
        // With this flag the key is a virtual-key code; without it 'C' would mean the typed
        // character.
        EXPECT_TRUE(entries[i].fVirt & FVIRTKEY);
        EXPECT_EQ(entries[i].cmd, expected[i].cmd);
    }
}

TEST(TarvelloResources, ToolbarAndItsBitmap128) {
    const auto toolbar = LoadToolbarTemplate(nullptr, MAKEINTRESOURCEA(128));
    ASSERT_TRUE(toolbar.has_value());
    EXPECT_EQ(toolbar->buttonWidth, 16);
    EXPECT_EQ(toolbar->buttonHeight, 15);
    // Zeros are separators and take no image: seven entries less two separators leave five
    // buttons, and five times 16 pixels gives the bitmap width of 80 expected below.
    EXPECT_EQ(toolbar->commands, (std::vector<WORD>{57635, 57634, 57637, 0, 57607, 0, 57664}));

    const ImageResult bitmap = DecodeDib(ResourceBytes(128, RT_BITMAP));
    ASSERT_TRUE(bitmap.ok());
    EXPECT_EQ(bitmap.image.width, 80); // five images side by side
    EXPECT_EQ(bitmap.image.height, 15);
    EXPECT_EQ(bitmap.image.bitCount, 4);
}

TEST(TarvelloResources, IconStringsAndVersion) {
    EXPECT_EQ(IconImages(128, RT_GROUP_ICON), (std::vector<std::pair<int, int>>{{32, 4}, {16, 4}}));
    char text[32];
    for (auto [id, expected] :
         {std::pair<UINT, const char*>{128, "1"}, {57344, "1"}, {57345, "Ready"}}) {
        // LoadStringA returns the length copied, 0 for a missing string; stopping there keeps the
        // comparison from judging a buffer this call did not fill.
        ASSERT_GT(LoadStringA(nullptr, id, text, sizeof text), 0) << id;
        EXPECT_STREQ(text, expected);
    }
    const auto version = LoadVersionTemplate(nullptr, MAKEINTRESOURCEA(1));
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(version->fileVersion, (std::array<WORD, 4>{1, 0, 0, 1}));
    EXPECT_EQ(version->productVersion, (std::array<WORD, 4>{1, 0, 0, 1}));
}

} // namespace
