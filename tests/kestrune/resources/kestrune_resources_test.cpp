// Every resource kestrune loads, with the ids, texts, styles, positions, sizes and counts its
// code relies on, written out here rather than taken from the id header.
#include "platform/afx/afx_resource_handle.h"
#include "platform/base/menu_flags.h"
#include "platform/base/module_path.h"
#include "platform/base/resource_templates.h"
#include "platform/base/style_constants.h"
#include "tests/support/template_expectations.h"
#include "widgets/gif_stream_reader.h"

#include <gtest/gtest.h>

namespace {

// The style bits that the rows of the four number fields, ids 1002 to 1005, ask for. The same rows
// list WS_BORDER in the next column, apart from these bits, and take their edge from
// WS_EX_STATICEDGE.
const DWORD kEditStyle = ES_RIGHT | ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP;

// Loads the main window's template and compares the frame first and then the controls row by row.
// The size of 207 by 215 is in dialog units, not pixels; the dialog tests turn the same two
// numbers into pixels to know the full client size.
TEST(KestruneResources, MainWindowDialog102) {
    const auto dialog = LoadDialogTemplate(nullptr, MAKEINTRESOURCEA(102));
    ASSERT_TRUE(dialog.has_value());
    // Compared as a whole and not bit by bit, so an extra style bit fails here just as a lost one
    // does.
    EXPECT_EQ(dialog->style, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX |
                                 DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS);
    EXPECT_EQ(dialog->exStyle, WS_EX_APPWINDOW);
    EXPECT_EQ(dialog->cx, 207);
    EXPECT_EQ(dialog->cy, 215);
    EXPECT_EQ(dialog->caption, "모기 퇴치용 프로그램 v1.0");
    // The window names its menu bar by number; the items of menu 129 are checked in the menu test
    // below.
    EXPECT_EQ(dialog->menu, TemplateName::Id(129));
    EXPECT_EQ(dialog->font.pointSize, 8);
    EXPECT_EQ(dialog->font.face, "MS Shell Dlg");

    // SS_LEFT is 0 and so adds no bit that could be looked for. What tells a plain label from
    // another static is which bits are clear, and the mask below covers that.
    const DWORD label = SS_LEFT | WS_VISIBLE | WS_CHILD;
    // A plain label: kind SS_LEFT (all type bits clear) and no click reports.
    const DWORD notify = SS_NOTIFY | SS_TYPEMASK;
    // A row gives id, class, text, then x, y, width and height in dialog units, and after these
    // the style columns. Set, Defaults, Test Sound and Stop Test (ids 6, 7, 3 and 4) have
    // WS_VISIBLE in the second style column and not in the first, because they start hidden; the
    // four edits do not, although they lie in the lower part too.
    ExpectControls(
        *dialog,
        {
            {1007, "Button", "닫기", 155, 115, 44, 14, BS_DEFPUSHBUTTON | WS_VISIBLE, 0, 0},
            {131, "Button", "시작", 7, 115, 44, 14, WS_VISIBLE, BS_TYPEMASK, 0},
            {132, "Button", "멈춤", 55, 115, 44, 14, WS_VISIBLE, BS_TYPEMASK, 0},
            {133, "Button", "상세보기>>", 103, 115, 48, 14, WS_VISIBLE, BS_TYPEMASK, 0},
            {1002, "Edit", "", 50, 145, 30, 12, kEditStyle, WS_BORDER, WS_EX_STATICEDGE},
            {1003, "Edit", "", 107, 145, 30, 12, kEditStyle, WS_BORDER, WS_EX_STATICEDGE},
            {1004, "Edit", "", 50, 161, 30, 12, kEditStyle, WS_BORDER, WS_EX_STATICEDGE},
            {1005, "Edit", "", 107, 161, 30, 12, kEditStyle, WS_BORDER, WS_EX_STATICEDGE},
            {6, "Button", "설정", 156, 145, 44, 14, 0, WS_VISIBLE | BS_TYPEMASK, 0},
            {7, "Button", "기본값", 156, 163, 44, 14, 0, WS_VISIBLE | BS_TYPEMASK, 0},
            {3, "Button", "사운드 테스트", 51, 194, 56, 14, 0, WS_VISIBLE | BS_TYPEMASK, 0},
            {4, "Button", "사운드 멈춤", 114, 194, 49, 14, 0, WS_VISIBLE | BS_TYPEMASK, 0},
            {1006, "Button", "", 11, 102, 9, 8, BS_AUTOCHECKBOX | WS_VISIBLE, 0, WS_EX_TRANSPARENT},
            {1016, "Static", "(Hz)", 140, 145, 14, 8, label, notify, 0},
            {-1, "Static", nullptr, 8, 179, 11, 10, SS_BITMAP | WS_VISIBLE, 0, 0, 148},
            {1014, "Static", "Frequency", 13, 145, 34, 8, label, notify, 0},
            {1015, "Static", "(Hz) to", 83, 145, 22, 8, label, notify, 0},
            {1017, "Static", "Delay", 14, 161, 19, 8, label, notify, 0},
            {1018, "Static", "Step", 88, 161, 16, 8, label, notify, 0},
            {1011, "Static",
             "본 프로그램은 모기퇴치용 무료 프로그램으로 문서/서식 포탈사이트 Nuvorix에서 "
             "제공합니다.",
             17, 75, 183, 21, label, notify, 0},
            {-1, "Button", "", 7, 66, 193, 33, BS_GROUPBOX | WS_VISIBLE, 0, 0},
            {1010, "Static", "Banner ...", 18, 2, 88, 31, label, notify, 0},
            {1020, "Static", "사운드 설정", 7, 134, 43, 8, label, notify, 0},
            {1021, "Static", "컴퓨터 사운드 테스트", 20, 180, 77, 8, label, notify, 0},
            {1019, "Static", "시작 시 실행하기", 23, 102, 61, 8, label, notify, 0},
        });
    // The kinds the window relies on: one default button, plain push buttons elsewhere.
    EXPECT_EQ(dialog->FindControl(1006)->style & BS_TYPEMASK, BS_AUTOCHECKBOX);
    // The kind is a number in the low four bits, not a flag of its own: BS_DEFPUSHBUTTON is 1 and
    // BS_AUTOCHECKBOX is 3, which contains bit 1. Only comparing the masked value tells the two
    // apart.
    EXPECT_EQ(dialog->FindControl(1007)->style & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    // The picture is reached by its place, the fifteenth row, because its id of -1 is shared with
    // the group box and a search by id could not single it out. A control inserted before it in
    // the template moves this index.
    EXPECT_EQ(dialog->controls[14].style & SS_TYPEMASK, SS_BITMAP);
}

// Same approach as for the main window, for a dialog that has no menu and no extended style. Its
// picture row ends in 160, the bitmap whose side of 81 pixels is checked further down.
TEST(KestruneResources, AboutBoxDialog100) {
    const auto dialog = LoadDialogTemplate(nullptr, MAKEINTRESOURCEA(100));
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->style,
              WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS);
    EXPECT_EQ(dialog->exStyle, 0u);
    EXPECT_EQ(dialog->cx, 183);
    EXPECT_EQ(dialog->cy, 60);
    EXPECT_EQ(dialog->caption, "About Veltrane");
    EXPECT_EQ(dialog->font.pointSize, 8);
    EXPECT_EQ(dialog->menu.kind, TemplateName::Kind::None);
    ExpectControls(*dialog,
                   {
                       {-1, "Static", nullptr, 1, 1, 55, 51, SS_BITMAP, 0, 0, 160},
                       {1011, "Static", "Veltrane Version 1.0", 66, 8, 81, 8, SS_NOPREFIX, 0,
                        WS_EX_TRANSPARENT},
                       {1014, "Static", "(C) 2004", 66, 18, 61, 8, SS_LEFT, 0, 0},
                       {1, "Button", "OK", 71, 38, 41, 13, BS_DEFPUSHBUTTON | WS_GROUP, 0, 0},
                       {1008, "Static", "Korvath Co LTD", 130, 18, 46, 8, SS_LEFT, 0, 0},
                   });
}

// One expected line of a menu. With an id of 0 the text is not compared, so separators are written
// with an empty one.
struct ExpectedItem {
    UINT id; // 0 for a separator
    const char* text;
};

// Compares one popup, line by line and in order, with the expected list. Nested popups are not
// supported: an item that opens one fails the check inside the loop.
void ExpectPopup(const MenuItemTemplate& popup, const char* text,
                 const std::vector<ExpectedItem>& items) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(popup.popup);
    EXPECT_EQ(popup.text, text);
    // The loop indexes both lists with the same i, so a differing count has to end the helper
    // here. ASSERT leaves only this function; the calling test goes on with its next popup.
    ASSERT_EQ(popup.items.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItemTemplate& item = popup.items[i];
        EXPECT_FALSE(item.popup);
        // A state of 0 means neither greyed nor checked in the resource. The marks beside Start
        // and Stop are set at run time, when the menu is about to open.
        EXPECT_EQ(item.state, 0u) << i;
        if (items[i].id == 0) {
            EXPECT_TRUE(item.IsSeparator()) << i;
        } else {
            EXPECT_EQ(item.id, items[i].id) << i;
            EXPECT_EQ(item.text, items[i].text) << i;
            EXPECT_EQ(item.type, 0u) << i;
        }
    }
}

// The bar and the tray popup carry the same ids for the commands they share, and 131, 132, 3 and 4
// are also the ids of the main window's buttons. Changing an id in one place would part the menu
// line from its button.
TEST(KestruneResources, MenuBar129AndTrayPopup149) {
    const auto bar = LoadMenuTemplate(nullptr, MAKEINTRESOURCEA(129));
    ASSERT_TRUE(bar.has_value());
    ASSERT_EQ(bar->items.size(), 2u);
    ExpectPopup(bar->items[0], "&File",
                {{131, "&Start"},
                 {132, "S&top"},
                 {0, ""},
                 {3, "Test Sound"},
                 {4, "Stop Test"},
                 {0, ""},
                 {32778, "E&xit"}});
    ExpectPopup(bar->items[1], "&Help", {{57664, "&About Veltrane..."}});

    const auto tray = LoadMenuTemplate(nullptr, MAKEINTRESOURCEA(149));
    ASSERT_TRUE(tray.has_value());
    // The tray resource has a single top-level item; the lines the user sees are the submenu below
    // it.
    ASSERT_EQ(tray->items.size(), 1u);
    ExpectPopup(tray->items[0], "Popup",
                {{32779, "&Open"},
                 {57664, "&About Veltrane..."},
                 {0, ""},
                 {131, "&Start"},
                 {132, "S&top"},
                 {0, ""},
                 {3, "Test Sound"},
                 {4, "Stop Test"},
                 {0, ""},
                 {32778, "E&xit"}});
}

TEST(KestruneResources, String101) {
    char text[64];
    // The framework's resource module is the program's own, where the script's resources are.
    EXPECT_EQ(AfxGetResourceHandle(), GetModuleHandleA(nullptr));
    // The length returned leaves out the terminating zero: 1 for the ampersand, 5 for the word, 1
    // for the space, 8 for the name and 3 for the dots make 18. It is an ASSERT because text is
    // uninitialised until a load succeeds.
    ASSERT_EQ(LoadStringA(AfxGetResourceHandle(), 101, text, sizeof text), 18);
    EXPECT_EQ(LoadStringA(nullptr, 101, text, sizeof text), 18);
    EXPECT_STREQ(text, "&About Veltrane...");
    // A buffer too small keeps what fits and its terminating zero.
    EXPECT_EQ(LoadStringA(nullptr, 101, text, 7), 6);
    EXPECT_STREQ(text, "&About");
    // An id without a string gives 0 and an empty text, so what the previous load left in the
    // buffer does not linger.
    EXPECT_EQ(LoadStringA(nullptr, 102, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
}

TEST(KestruneResources, IconsCursorAndBitmaps) {
    // The pairs are image size and bits per pixel, as {32, 8} shows. The vectors are compared in
    // order, so reordering the images within the icon group fails too.
    EXPECT_EQ(IconImages(128, RT_GROUP_ICON),
              (std::vector<std::pair<int, int>>{{32, 32}, {16, 32}, {32, 8}, {16, 8}}));
    EXPECT_EQ(IconImages(165, RT_GROUP_ICON), (std::vector<std::pair<int, int>>{{32, 4}, {16, 4}}));

    const IconFileResult hand = DecodeIconFile(ResourceBytes(158, RT_GROUP_CURSOR));
    ASSERT_TRUE(hand.ok());
    ASSERT_TRUE(hand.isCursor);
    ASSERT_EQ(hand.images.size(), 1u);
    const DecodedImage& cursor = hand.images[0];
    EXPECT_EQ(cursor.width, 32);
    EXPECT_EQ(cursor.bitCount, 1);
    EXPECT_FALSE(cursor.Masked(cursor.hotSpotX, cursor.hotSpotY)); // on the fingertip

    // Both bitmaps are square, so one number serves for width and height: 16 for the main window's
    // picture and 81 for the one in the about box.
    for (auto [id, size] : {std::pair<WORD, int>{148, 16}, std::pair<WORD, int>{160, 81}}) {
        SCOPED_TRACE(id);
        const ImageResult bitmap = DecodeDib(ResourceBytes(id, RT_BITMAP));
        ASSERT_TRUE(bitmap.ok()) << ImageErrorText(bitmap.error);
        EXPECT_EQ(bitmap.image.width, size);
        EXPECT_EQ(bitmap.image.height, size);
        EXPECT_EQ(bitmap.image.bitCount, 8);
    }
}

// 292 bytes are 146 words of 16 bits, or 73 pairs of frequency and duration. Their values are
// compared with the score in the melody test.
TEST(KestruneResources, MelodyIs292Bytes) {
    EXPECT_EQ(ResourceBytes(139, MAKEINTRESOURCEA(kResourceRcdata)).size(), 292u);
}

// Walks the banner's frames twice, first to count them and then to cut them one at a time. GIF
// delays are in hundredths of a second, so 20 is 200 milliseconds and the twenty frames last 4
// seconds.
TEST(KestruneResources, BannerGif168HasTwentyFramesOf200Milliseconds) {
    const auto banner = ResourceBytes(168, "GIF");
    ASSERT_FALSE(banner.empty());
    CGifStreamReader reader;
    ASSERT_TRUE(reader.Attach(banner.data(), static_cast<DWORD>(banner.size())));
    EXPECT_EQ(reader.ScreenWidth(), 300u);
    EXPECT_EQ(reader.ScreenHeight(), 100u);
    // The size is in bytes: 256 colours of three bytes each, 768 in all.
    EXPECT_EQ(reader.GlobalColorTableSize(), 256u * 3);
    ASSERT_EQ(reader.CountGraphicBlocks(), 20);
    // Goes back to the start, so that the first cut below is the first frame, the one that fills
    // the screen.
    reader.Rewind();
    for (int frame = 0; frame < 20; ++frame) {
        SCOPED_TRACE(frame);
        const auto cut = reader.TakeGraphicBlock();
        ASSERT_TRUE(cut.has_value());
        EXPECT_EQ(cut->delay, 20u);
        // Disposal 1 leaves a frame in place when the next one is drawn. The later frames rely on
        // it: they start at (1, 7) and are painted over the full first picture.
        EXPECT_EQ(cut->disposal, 1u);
        if (frame == 0) {
            EXPECT_EQ(cut->width, 300u);
            EXPECT_EQ(cut->height, 100u);
        } else {
            EXPECT_EQ(cut->left, 1u);
            EXPECT_EQ(cut->top, 7u);
        }
    }
    reader.Detach();
}

} // namespace
