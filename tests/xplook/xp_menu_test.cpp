// The XP-look menu items on the headless display: kestrune's menu 129 (and the tray's 149)
// converted for a marked fixture window in the classic grey scheme, measured through the
// owner's messages and drawn into a memory canvas, with the numbers the look is made of.
#include "kestrune/resources/kestrune_ids.h"
#include "platform/afx/afx_resource_handle.h"
#include "platform/afx/afx_wnd_class.h"
#include "platform/afx/cframe_wnd.h"
#include "platform/afx/ctool_bar.h"
#include "platform/afx/cwindow_dc.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/image_list.h"
#include "platform/gdi/sys_colors.h"
#include "platform/gdi/text_output.h"
#include "platform/user/controls/toolbar_api.h"
#include "tests/xplook/memory_canvas.h"
#include "xplook/hls_color.h"
#include "xplook/menu_conversion.h"
#include "xplook/menu_item_messages.h"
#include "xplook/menu_painting.h"
#include "xplook/menu_tables.h"
#include "xplook/menu_window_mark.h"
#include "xplook/packed_item_data.h"
#include "xplook/stock_object_scope.h"
#include "xplook/xp_menu_entry.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kIconColumn = RGB(204, 204, 204);
// The same grey 157 serves the separator line and grayed text. A pixel count cannot tell them
// apart, so the tests count each on a canvas of its own.
constexpr COLORREF kTextArea = RGB(239, 239, 239);
constexpr COLORREF kSeparatorLine = RGB(157, 157, 157);
constexpr COLORREF kGrayedText = RGB(157, 157, 157);
constexpr COLORREF kGrayedMark = RGB(140, 140, 140);
constexpr COLORREF kGrayedFill = RGB(237, 237, 237);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kButtonShadow = RGB(128, 128, 128);
constexpr COLORREF kIconRed = RGB(255, 0, 0);
// Every popup row is drawn at this width, whatever width the item asks for when measured. The
// expected right-hand coordinates are derived from it.
constexpr int kPopupWidth = 120;

// This is a function and not a constant because SetUp switches the colour scheme. A value taken at
// static initialization would belong to the scheme before the switch.
COLORREF Highlight() {
    return GetSysColor(COLOR_HIGHLIGHT);
}
// Selected items and the box behind an enabled check or radio mark share this fill. It follows the
// highlight colour of the current scheme.
COLORREF HighlightFill() {
    return ShadeColor(Highlight(), 70, -57);
}

// Measures as the conversion is expected to: in the GUI font, with only the weight changed.
// GetTextExtentPoint32A counts an ampersand as a visible character, so callers pass "Start" and
// not "&Start".
int TextWidth(const std::string& text, bool bold = false) {
    CClientDC dc(nullptr);
    CStockObjectScope font(&dc, DEFAULT_GUI_FONT);
    LOGFONTA logFont{};
    GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof logFont, &logFont);
    logFont.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    HFONT face = CreateFontIndirectA(&logFont);
    HGDIOBJ old = SelectObject(dc, face);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // The created font has to leave the DC before it is deleted, and the stock font must be back
    // before the scope object restores the DC in its turn.
    SelectObject(dc, old);
    DeleteObject(face);
    return size.cx;
}

int GuiFontHeight() {
    CClientDC dc(nullptr);
    CStockObjectScope font(&dc, DEFAULT_GUI_FONT);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    return metrics.tmHeight;
}

// TRUE makes the lookup go by position, which also reaches separators that have no command id of
// their own. The zeroed structure makes an item without data read as 0.
ULONG_PTR ItemData(HMENU menu, UINT position) {
    MENUITEMINFOA info{};
    info.cbSize = kMenuItemInfoSize32;
    info.fMask = MIIM_DATA;
    GetMenuItemInfoA(menu, position, TRUE, &info);
    return info.dwItemData;
}

// What the owner answers to WM_MEASUREITEM for the item at `position`.
SIZE Measured(HMENU menu, UINT position) {
    // The request carries no menu handle and no item id. Whatever distinguishes one item from
    // another in the answer must therefore come from the packed item data, so the menu has to be
    // converted before it is measured.
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_MENU;
    measure.itemData = ItemData(menu, position);
    MeasureMenuItem(&measure);
    return SIZE{static_cast<LONG>(measure.itemWidth), static_cast<LONG>(measure.itemHeight)};
}

// A marked window that owns menu 129, as kestrune's main window does.
class XPMenuTest : public testing::Test {
protected:
    void SetUp() override {
        // The scheme is shared by the process, so it is set before any colour is read, and
        // TearDown puts the standard one back for the tests that follow.
        SetSysColorScheme(SysColorScheme::ClassicGrey);
        m_bar = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MENU_BAR));
        ASSERT_NE(m_bar, nullptr);
        // The bar is handed to the window, which destroys it together with its submenus. That is
        // why no test calls DestroyMenu on m_bar or m_file.
        ASSERT_TRUE(m_window.CreateEx(0, AfxRegisterWndClass(0), "fixture",
                                      WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 300, 200, nullptr,
                                      m_bar));
        // Conversion of the bar skips unmarked windows, so the mark must be in place before any
        // test calls ConvertWindowMenuBar.
        MarkMenuWindow(&m_window, TRUE);
        m_file = GetSubMenu(m_bar, 0);
    }
    void TearDown() override {
        // TearDown runs even when an ASSERT in SetUp has failed, so there may be no window to
        // destroy.
        if (m_window.m_hWnd) {
            m_window.DestroyWindow();
        }
        SetSysColorScheme(SysColorScheme::WindowsStandard);
    }

    // Draws the item of `menu` with the command (or submenu) `id` into a fresh canvas, as the
    // owner's WM_DRAWITEM would.
    BOOL Draw(MemoryCanvas& canvas, HMENU menu, UINT id, ULONG_PTR data, RECT rect, UINT state) {
        // For ODT_MENU the hwndItem field holds the menu handle, hence the cast. The id is a
        // command for a plain item and the submenu's handle for an item that opens one. The result
        // is the painter's own answer, which tests that look only at pixels ignore.
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_MENU;
        item.itemID = id;
        item.itemState = state;
        item.hwndItem = reinterpret_cast<HWND>(menu);
        item.hDC = canvas.dc.GetSafeHdc();
        item.rcItem = rect;
        item.itemData = data;
        return DrawMenuItem(&item, m_window.m_hWnd);
    }
    RECT PopupRow(int height = 20) const { return RECT{0, 0, kPopupWidth, height}; }

    CWnd m_window;
    HMENU m_bar = nullptr;
    HMENU m_file = nullptr;
};

TEST(XPMenuNumbers, ItemAndSeparatorHeightsFollowTheFontHeight) {
    struct Case {
        int tmHeight;
        int item;
        int separator;
    };
    // The rows fit two formulas. An item is tmHeight + 6 but at least 20: 13 gives 19 and is
    // raised to 20, 15 gives 21. A separator is tmHeight / 2 + 2 in integer division, so 14 and 15
    // both give 9.
    for (const Case& c : {Case{10, 20, 7}, Case{13, 20, 8}, Case{14, 20, 9}, Case{15, 21, 9},
                          Case{16, 22, 10}, Case{20, 26, 12}}) {
        SCOPED_TRACE(c.tmHeight);
        EXPECT_EQ(MenuItemHeight(c.tmHeight), c.item);
        EXPECT_EQ(MenuSeparatorHeight(c.tmHeight), c.separator);
    }
}

TEST(XPMenuNumbers, PackedDataKeepsHeightShortcutAndLabelInTheirBits) {
    // Two of the three values are too large on purpose. The shortcut width keeps 8 bits, so 300
    // becomes 44, and the label width keeps 16, so 70000 becomes 4464. The losses must not spill
    // into the neighbouring fields: the height stays 20 and the bar flag stays clear.
    ULONG_PTR popup = PackPopupItemData(20, 300, 70000);
    EXPECT_EQ(PackedHeight(popup), 20);
    EXPECT_EQ(PackedShortcutWidth(popup), 300 & 0xFF); // 256 and more does not fit
    EXPECT_EQ(PackedLabelWidth(popup), 70000 & 0xFFFF);
    EXPECT_FALSE(IsPackedBarItem(popup));
    ULONG_PTR bar = PackBarItemData(37);
    EXPECT_TRUE(IsPackedBarItem(bar));
    EXPECT_EQ(PackedLabelWidth(bar), 37);
}

TEST_F(XPMenuTest, MarkIsThePropertyWithValueOneAndCanBeRemoved) {
    EXPECT_EQ(GetPropA(m_window.m_hWnd, "XPWndProp_MenuXP"), reinterpret_cast<HANDLE>(1));
    EXPECT_TRUE(IsMenuWindowMarked(&m_window));
    MarkMenuWindow(&m_window, FALSE);
    EXPECT_FALSE(IsMenuWindowMarked(&m_window));
    // A null window counts as unmarked, so callers may ask without checking first.
    EXPECT_FALSE(IsMenuWindowMarked(nullptr));
    ConvertWindowMenuBar(&m_window); // unmarked: left alone
    EXPECT_FALSE(IsMenuConverted(m_bar));
}

TEST_F(XPMenuTest, FilePopupItemsShareOneWidthAndSeparatorsAreShort) {
    EXPECT_FALSE(IsMenuConverted(m_file));
    ConvertMenu(&m_window, m_file, TRUE, FALSE);
    EXPECT_TRUE(IsMenuConverted(m_file));
    // The widest label sets the width of all the items, so it is worked out here from the texts
    // without their ampersands and then expected of each row.
    int widest = 0;
    for (const char* label : {"Start", "Stop", "Test Sound", "Stop Test", "Exit"}) {
        widest = std::max(widest, TextWidth(label));
    }
    int tmHeight = GuiFontHeight();
    EXPECT_EQ(tmHeight, 13); // the GUI font's stand-in; 20-pixel items
    struct Row {
        const char* what;
        UINT position;
        bool separator;
    };
    const Row rows[] = {{"&Start", 0, false},     {"S&top", 1, false},     {"separator", 2, true},
                        {"Test Sound", 3, false}, {"Stop Test", 4, false}, {"separator", 5, true},
                        {"E&xit", 6, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SIZE size = Measured(m_file, row.position);
        // A popup item adds a fixed 42 pixels to the label width. A separator has no label and
        // asks for the 42 alone, so it cannot widen the popup.
        EXPECT_EQ(size.cx, row.separator ? 42 : widest + 42);
        // With a font height of 13 the separator is 13 / 2 + 2 = 8 pixels high, against 20 for a
        // text item.
        EXPECT_EQ(size.cy, row.separator ? tmHeight / 2 + 2 : 20);
    }
}

TEST_F(XPMenuTest, ShortcutWidensEveryItemOfThePopup) {
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 9101, "&Go\tCtrl+G");
    AppendMenuA(popup, MF_STRING, 9102, "Longer label");
    ConvertMenu(&m_window, popup, TRUE, FALSE);
    // The widest label and the widest shortcut come from different items here. Both are added, so
    // that shortcuts can line up in a column of their own, and even the item without a shortcut
    // asks for the full sum.
    int width = TextWidth("Longer label") + TextWidth("Ctrl+G") + 42;
    EXPECT_EQ(Measured(popup, 0).cx, width);
    EXPECT_EQ(Measured(popup, 1).cx, width);
    // FALSE looks the item up by command id; the bold test passes TRUE to go by position. The text
    // is still available after the conversion.
    CXPMenuEntry entry(popup, 9101, FALSE);
    CString label;
    CString shortcut;
    // Each getter returns the length of its part. The ampersand counts, so "&Go" is 3, while the
    // tab that divides the text belongs to neither part.
    EXPECT_EQ(entry.GetLabel(label), 3);
    EXPECT_EQ(entry.GetShortcut(shortcut), 6);
    EXPECT_STREQ(label, "&Go");
    EXPECT_STREQ(shortcut, "Ctrl+G");
    DestroyMenu(popup);
}

TEST_F(XPMenuTest, BarItemsRequestTheirTextWidthPlusFourAndTheBarsHeight) {
    ConvertWindowMenuBar(&m_window);
    ASSERT_TRUE(IsMenuConverted(m_bar));
    EXPECT_EQ(Measured(m_bar, 0).cx, TextWidth("File") + 4);
    EXPECT_EQ(Measured(m_bar, 1).cx, TextWidth("Help") + 4);
    // A bar item gets no height from the owner, unlike the 20 pixels of a popup item.
    EXPECT_EQ(Measured(m_bar, 0).cy, 0);
    // A second conversion leaves converted items as they are.
    ULONG_PTR before = ItemData(m_bar, 0);
    ConvertWindowMenuBar(&m_window);
    EXPECT_EQ(ItemData(m_bar, 0), before);
}

TEST_F(XPMenuTest, PopupColoursOfColumnTextAreaSeparatorAndGrayedItems) {
    // The states are put on the menu itself, while the draws below pass an item state of 0. The
    // grayed and checked looks must thus be read from the menu, not only from the draw request.
    EnableMenuItem(m_file, IDC_TEST_SOUND, MF_BYCOMMAND | MF_GRAYED);
    CheckMenuItem(m_file, IDC_STOP_TEST, MF_BYCOMMAND | MF_CHECKED);
    EnableMenuItem(m_file, IDC_STOP_TEST, MF_BYCOMMAND | MF_GRAYED);
    ConvertMenu(&m_window, m_file, TRUE, FALSE);

    MemoryCanvas plain(kPopupWidth, 20);
    Draw(plain, m_file, IDC_START, ItemData(m_file, 0), PopupRow(), 0);
    EXPECT_EQ(plain.dc.GetPixel(0, 0), kIconColumn);
    // The icon column covers x from 0 to 21 and the text area starts at 22. Checking opposite
    // corners of both shows that each fills the whole height of the row.
    EXPECT_EQ(plain.dc.GetPixel(21, 19), kIconColumn);
    EXPECT_EQ(plain.dc.GetPixel(22, 0), kTextArea);
    EXPECT_EQ(plain.dc.GetPixel(kPopupWidth - 1, 19), kTextArea);
    EXPECT_GT(plain.Count(kBlack, RECT{30, 0, kPopupWidth, 20}), 0); // the label

    int separatorHeight = GuiFontHeight() / 2 + 2;
    MemoryCanvas separator(kPopupWidth, separatorHeight);
    Draw(separator, m_file, 0, ItemData(m_file, 2), PopupRow(separatorHeight), 0);
    // The height is 8 here, so the line is expected in row 4.
    int mid = separatorHeight / 2;
    EXPECT_EQ(separator.dc.GetPixel(29, mid), kTextArea);
    EXPECT_EQ(separator.dc.GetPixel(30, mid), kSeparatorLine);
    EXPECT_EQ(separator.dc.GetPixel(kPopupWidth - 2, mid), kSeparatorLine);
    EXPECT_EQ(separator.dc.GetPixel(kPopupWidth - 1, mid), kTextArea);
    // The line runs from x = 30 to 118, which is 89 pixels or 120 - 31. Counting over the whole
    // canvas also proves that it is a single row high.
    EXPECT_EQ(separator.Count(kSeparatorLine, RECT{0, 0, kPopupWidth, separatorHeight}),
              kPopupWidth - 31);

    MemoryCanvas grayed(kPopupWidth, 20);
    Draw(grayed, m_file, IDC_TEST_SOUND, ItemData(m_file, 3), PopupRow(), 0);
    EXPECT_GT(grayed.Count(kGrayedText, RECT{30, 0, kPopupWidth, 20}), 0);
    // The count covers the full row, so no part of a grayed item may be painted in the enabled
    // text colour.
    EXPECT_EQ(grayed.Count(kBlack, RECT{0, 0, kPopupWidth, 20}), 0);

    MemoryCanvas grayedCheck(kPopupWidth, 20);
    Draw(grayedCheck, m_file, IDC_STOP_TEST, ItemData(m_file, 4), PopupRow(), 0);
    EXPECT_EQ(grayedCheck.dc.GetPixel(1, 1), Highlight()); // the box's outline
    EXPECT_EQ(grayedCheck.dc.GetPixel(2, 2), kGrayedFill);
    // The grayed mark has a grey of its own, 140 against 157 for the text, so this count cannot be
    // satisfied by label pixels.
    EXPECT_GT(grayedCheck.Count(kGrayedMark, RECT{5, 0, 20, 20}), 0);
    EXPECT_EQ(grayedCheck.Count(kBlack, RECT{0, 0, kPopupWidth, 20}), 0);
}

TEST_F(XPMenuTest, HighlightStatesOfPopupAndBarItems) {
    EnableMenuItem(m_file, IDC_TEST_SOUND, MF_BYCOMMAND | MF_GRAYED);
    ConvertMenu(&m_window, m_file, TRUE, FALSE);
    // The bar and the popup are converted by separate calls, and the cases below need the packed
    // data of both.
    ConvertWindowMenuBar(&m_window);
    HMENU file = m_file;
    struct Case {
        const char* name;
        HMENU menu;
        UINT id;
        UINT position;
        UINT state;
        COLORREF outline;
        COLORREF fill;
        COLORREF text;
    };
    const Case cases[] = {
        {"selected", file, IDC_START, 0, ODS_SELECTED, Highlight(), HighlightFill(), kBlack},
        {"selected and grayed", file, IDC_TEST_SOUND, 3, ODS_SELECTED | ODS_GRAYED, Highlight(),
         kGrayedFill, kGrayedText},
        {"hot bar item", m_bar, 0, 0, ODS_HOTLIGHT, Highlight(), HighlightFill(), kBlack},
        {"hot bar item of an inactive window", m_bar, 0, 0, ODS_HOTLIGHT | ODS_INACTIVE, kFace,
         kFace, kButtonShadow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool bar = c.menu == m_bar;
        // An item that opens a submenu is identified by the submenu's handle cut to 32 bits, so
        // bar cases take their id from the menu.
        UINT id = bar ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(GetSubMenu(m_bar, 0))) : c.id;
        MemoryCanvas canvas(kPopupWidth, 20);
        EXPECT_TRUE(Draw(canvas, c.menu, id, ItemData(c.menu, c.position), PopupRow(), c.state));
        EXPECT_EQ(canvas.dc.GetPixel(0, 0), c.outline);
        EXPECT_EQ(canvas.dc.GetPixel(1, 1), c.fill);
        // The rectangle stays inside the frame. A bar item's frame ends four pixels before the
        // row's right edge, at x = 115, so the search stops at 113.
        EXPECT_GT(canvas.Count(c.text, RECT{2, 2, kPopupWidth - 6, 18}), 0);
        if (bar) {
            // The strip right of a bar item keeps the face; only an open item shades it.
            EXPECT_EQ(canvas.Count(kFace, RECT{kPopupWidth - 4, 0, kPopupWidth, 20}), 4 * 20);
        }
    }
}

TEST_F(XPMenuTest, OpenBarItemIsFourPixelsNarrowerWithTheShadowStripToItsRight) {
    ConvertWindowMenuBar(&m_window);
    HMENU help = GetSubMenu(m_bar, 1);
    UINT id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(help));
    const RECT item{0, 0, 40, 19};
    MemoryCanvas canvas(40, 19);
    // The counter is a single byte that wraps. The difference is cut back to a byte below, so a
    // step from 255 to 0 still counts as one item drawn.
    BYTE drawnBefore = ItemsDrawnCount();
    EXPECT_TRUE(Draw(canvas, m_bar, id, ItemData(m_bar, 1), item, ODS_SELECTED));
    EXPECT_EQ(static_cast<BYTE>(ItemsDrawnCount() - drawnBefore), 1);
    EXPECT_EQ(canvas.dc.GetPixel(0, 0), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(canvas.dc.GetPixel(35, 10), GetSysColor(COLOR_3DDKSHADOW)); // right edge at 36 - 1
    EXPECT_EQ(canvas.dc.GetPixel(1, 1), kIconColumn);                     // face lighter by 20
    // Shades are a percentage of the face grey 192, with the fraction dropped: 93 percent is
    // 178.56 and gives 178, 78 percent gives 149.
    auto shade = [](int factor) {
        BYTE v = static_cast<BYTE>(192 * factor / 100);
        return RGB(v, v, v);
    };
    struct Pixel {
        int x;
        int y;
        COLORREF colour;
    };
    // The shadow fades in from the top and towards the right. Column 36 darkens through 93, 88, 83
    // and 78 percent in rows 4 to 7 and then stays at 78 to the bottom. Column 37 stops at 83,
    // column 38 starts a row lower and stops at 88, and column 39 starts at row 6 and stays at 93.
    const Pixel strip[] = {
        {36, 3, kFace},      {37, 3, kFace},      {38, 4, kFace},     {39, 5, kFace},
        {36, 4, shade(93)},  {36, 5, shade(88)},  {36, 6, shade(83)}, {36, 7, shade(78)},
        {36, 18, shade(78)}, {37, 4, shade(93)},  {37, 5, shade(88)}, {37, 6, shade(83)},
        {37, 18, shade(83)}, {38, 5, shade(93)},  {38, 6, shade(88)}, {38, 18, shade(88)},
        {39, 6, shade(93)},  {39, 18, shade(93)},
    };
    for (const Pixel& pixel : strip) {
        SCOPED_TRACE(testing::Message() << pixel.x << "," << pixel.y);
        EXPECT_EQ(canvas.dc.GetPixel(pixel.x, pixel.y), pixel.colour);
    }
    // The open item's place on the screen: the window's corner moves it there.
    RECT window{};
    // The draw above is what records the dropped rectangle, so it has to come first. The item
    // starts at x = 0 and is 36 wide without its shadow: a window whose left edge is at 10 gives
    // 10 to 46.
    GetWindowRect(m_window.m_hWnd, &window);
    EXPECT_EQ(DroppedItemRect().left, window.left);
    EXPECT_EQ(DroppedItemRect().right, window.left + 36);
}

TEST_F(XPMenuTest, CheckedRadioItemShowsASevenPixelDotInAFramedBox) {
    // This call both checks the item and gives it the radio type, which selects the dot instead of
    // the check mark. The conversion that follows has to keep both.
    CheckMenuRadioItem(m_file, IDC_START, IDC_STOP, IDC_START, MF_BYCOMMAND);
    ConvertMenu(&m_window, m_file, TRUE, FALSE);
    MemoryCanvas canvas(kPopupWidth, 20);
    Draw(canvas, m_file, IDC_START, ItemData(m_file, 0), PopupRow(), 0);
    EXPECT_EQ(canvas.dc.GetPixel(1, 1), Highlight());
    // Together with the pixel at (1, 1) this fixes the frame's outer corners, which leaves x from
    // 2 to 18 and y from 2 to 17 for the inside.
    EXPECT_EQ(canvas.dc.GetPixel(19, 18), Highlight());
    EXPECT_EQ(canvas.dc.GetPixel(2, 2), HighlightFill());
    // cx = 12, cy = 10: the dot spans (8, 7) to (14, 13), its lower right pixel rounded off.
    RECT box{2, 2, 19, 18};
    // The start values lie outside the box on the wrong side. If no black pixel is found they
    // remain, and the checks on left and top fail instead of passing by chance.
    int left = 99, top = 99, right = -1, bottom = -1;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            // Only the inside of the box is scanned, because the label is black too and would
            // stretch the bounds.
            if (canvas.dc.GetPixel(x, y) == kBlack) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_EQ(left, 8);
    EXPECT_EQ(top, 7);
    EXPECT_EQ(right - left + 1, 7);
    EXPECT_EQ(bottom - top + 1, 7);
    // This pixel is inside the 7 by 7 bounds and yet shows the fill. A solid square would pass the
    // four checks above, so this one tells the dot from it.
    EXPECT_EQ(canvas.dc.GetPixel(13, 12), HighlightFill());
}

TEST_F(XPMenuTest, DefaultItemIsMeasuredAndDrawnBold) {
    HMENU tray = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_TRAY_MENU));
    HMENU popup = GetSubMenu(tray, 0);
    // The default item is set before the conversion, since the label is measured then and bold
    // text is wider.
    SetMenuDefaultItem(popup, 0, TRUE);
    ConvertMenu(&m_window, popup, TRUE, FALSE);
    CClientDC dc(nullptr);
    CStockObjectScope font(&dc, DEFAULT_GUI_FONT);
    CXPMenuEntry open(popup, 0, TRUE);
    EXPECT_TRUE(open.IsDefault());
    EXPECT_EQ(open.MeasureLabel(&dc), TextWidth("Open", true));
    EXPECT_GT(TextWidth("Open", true), TextWidth("Open"));

    MemoryCanvas bold(kPopupWidth, 20);
    Draw(bold, popup, ID_TRAY_OPEN, ItemData(popup, 0), PopupRow(), ODS_DEFAULT);
    // Passing -1 clears the default item. The second draw also drops ODS_DEFAULT, so both sources
    // of the bold look are gone and the same label comes out in normal weight.
    SetMenuDefaultItem(popup, static_cast<UINT>(-1), TRUE);
    MemoryCanvas normal(kPopupWidth, 20);
    Draw(normal, popup, ID_TRAY_OPEN, ItemData(popup, 0), PopupRow(), 0);
    RECT text{30, 0, kPopupWidth, 20};
    EXPECT_GT(bold.Count(kBlack, text), normal.Count(kBlack, text));
    // The tray menu belongs to no window, so it is freed here, and its popup goes with it.
    DestroyMenu(tray);
}

TEST_F(XPMenuTest, MnemonicsComeFromTheStoredTexts) {
    ConvertWindowMenuBar(&m_window);
    ConvertMenu(&m_window, m_file, TRUE, FALSE);
    HMENU amps = CreatePopupMenu();
    AppendMenuA(amps, MF_STRING, 9201, "Salt &&Pepper");
    AppendMenuA(amps, MF_STRING, 9202, "Tom && &Jerry");
    ConvertMenu(&m_window, amps, TRUE, FALSE);
    // With FALSE this returns the window's own copy of the system menu, which the window frees.
    // Only the popup created in this test is destroyed at its end.
    HMENU system = GetSystemMenu(m_window.m_hWnd, FALSE);
    ConvertMenu(&m_window, system, TRUE, FALSE);
    // The position goes in the low word and MNC_EXECUTE in the high word. The answer for position
    // 0 is therefore not zero and differs from the 0 that means no match.
    auto execute = [](int position) { return MAKELRESULT(position, MNC_EXECUTE); };
    struct Case {
        const char* name;
        HMENU menu;
        UINT character;
        UINT flags;
        LRESULT answer;
    };
    // Positions count separators, so Exit is at 6. The letter after the ampersand is what matters,
    // in either case: "E&xit" answers to X and not to E. The flags name the kind of menu: MF_POPUP
    // for a popup, 0 for the bar, and both bits together for the system menu.
    const Case cases[] = {
        {"S starts", m_file, 'S', MF_POPUP, execute(0)},
        {"s starts too", m_file, 's', MF_POPUP, execute(0)},
        {"T stops", m_file, 'T', MF_POPUP, execute(1)},
        {"X exits", m_file, 'X', MF_POPUP, execute(6)},
        {"E is no mnemonic", m_file, 'E', MF_POPUP, 0},
        {"F opens File on the bar", m_bar, 'F', 0, execute(0)},
        {"h opens Help on the bar", m_bar, 'h', 0, execute(1)},
        {"&& is a literal ampersand", amps, 'P', MF_POPUP, 0},
        {"a mnemonic after &&", amps, 'J', MF_POPUP, execute(1)},
        {"system menu: C closes", system, 'C', MF_POPUP | MF_SYSMENU, execute(4)},
        {"system menu: n minimizes", system, 'n', MF_POPUP | MF_SYSMENU, execute(2)},
        {"other flags are not searched", m_file, 'S', MF_SYSMENU, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindMenuMnemonic(c.menu, c.character, c.flags), c.answer);
    }
    DestroyMenu(amps);
}

TEST_F(XPMenuTest, DestroyedSubmenusLoseTheirEntriesAtTheNextEnabledConversion) {
    HMENU parent = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING, 9301, "Inner");
    AppendMenuA(parent, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&More");
    AppendMenuA(parent, MF_STRING, 9302, "Plain");
    // Converting stores the text of an item with a submenu under the submenu's handle, and that of
    // a plain item under its command id.
    ConvertMenu(&m_window, parent, TRUE, FALSE);
    CString text;
    ASSERT_TRUE(PopupTexts().Lookup(sub, text));
    EXPECT_STREQ(text, "&More");
    DeleteMenu(parent, 0, MF_BYPOSITION); // destroys the submenu
    // From here on the submenu's handle is dead and serves only as a key for the lookups.
    ConvertMenu(&m_window, parent, FALSE, FALSE);
    EXPECT_TRUE(PopupTexts().Lookup(sub, text)); // a disabled conversion does nothing
    ConvertMenu(&m_window, parent, TRUE, FALSE);
    EXPECT_FALSE(PopupTexts().Lookup(sub, text));
    // Command texts outlive their popups, and the table is shared by the tests. The ids made up in
    // each test differ, so an entry left by one test cannot be taken for another's.
    EXPECT_TRUE(CommandTexts().Lookup(9302, text)); // command texts stay
    DestroyMenu(parent);
}

// A frame with a toolbar whose images are solid red: popups it owns show them.
class CImageFrame : public CFrameWnd {
public:
    CToolBar m_toolBar;
    HIMAGELIST m_images = nullptr;
    // The toolbar only borrows the image list, so the frame has to destroy it. The null check
    // covers a creation that failed before the list was made.
    ~CImageFrame() override {
        if (m_images) {
            ImageList_Destroy(m_images);
        }
    }

protected:
    int OnCreate(CREATESTRUCTA* create) override {
        if (CFrameWnd::OnCreate(create) == -1 || !m_toolBar.Create(this)) {
            return -1;
        }
        // The separator takes a button position but no image, so 9402 is the third button and yet
        // has image 1.
        static const UINT ids[] = {9401, ID_SEPARATOR, 9402};
        m_toolBar.SetButtons(ids, 3);
        m_images = ImageList_Create(16, 16, ILC_COLOR32, 0, 2);
        // The bitmap is made compatible with the screen, because a new memory DC holds a
        // monochrome bitmap and one compatible with it could not be red. Its 32 by 16 pixels are
        // two images side by side.
        HDC screen = ::GetDC(nullptr);
        HBITMAP red = CreateCompatibleBitmap(screen, 32, 16);
        ::ReleaseDC(nullptr, screen);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, red);
        HBRUSH brush = CreateSolidBrush(kIconRed);
        RECT all{0, 0, 32, 16};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        // The bitmap has to be out of the DC before the image list reads it. ImageList_Add copies
        // the pixels, so the bitmap can be deleted right after.
        SelectObject(dc, old);
        DeleteDC(dc);
        ImageList_Add(m_images, red, nullptr);
        DeleteObject(red);
        m_toolBar.SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CImageFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(XPMenuTest, ToolbarImagesTakeThePlaceOfCheckMarksAndRiseWhenSelected) {
    // The frame is allocated with new because a CFrameWnd deletes itself once its window is
    // destroyed. DestroyWindow at the end is its release, and it must not be used after that.
    auto* frame = new CImageFrame;
    ASSERT_TRUE(frame->Create(nullptr, "frame"));
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING | MF_CHECKED, 9401, "&Checked with image");
    AppendMenuA(popup, MF_STRING, 9402, "&Image");
    AppendMenuA(popup, MF_STRING | MF_CHECKED, 9403, "Checked without");
    // The frame is passed as owner here and not the fixture window, since the images are looked
    // for in the owner's toolbar.
    ConvertMenu(frame, popup, TRUE, FALSE);
    MenuImageRef image;
    ASSERT_TRUE(CommandImages().Lookup(9402, image));
    EXPECT_EQ(image.imageList, frame->m_images);
    EXPECT_EQ(image.imageIndex, 1);
    EXPECT_FALSE(CommandImages().Lookup(9403, image));

    MemoryCanvas checked(kPopupWidth, 20);
    Draw(checked, popup, 9401, ItemData(popup, 0), PopupRow(), 0);
    EXPECT_EQ(checked.dc.GetPixel(1, 1), Highlight()); // the box
    // The image is drawn unscaled at (3, 3), so all 256 of its pixels must be red. A check mark
    // painted over it would lower the count.
    EXPECT_EQ(checked.Count(kIconRed, RECT{3, 3, 19, 19}), 16 * 16);
    EXPECT_EQ(checked.Count(kBlack, RECT{0, 0, 22, 20}), 0); // no mark

    MemoryCanvas selected(kPopupWidth, 20);
    Draw(selected, popup, 9402, ItemData(popup, 1), PopupRow(), ODS_SELECTED);
    // Selected, the image moves one pixel up and left, from (3, 3) to (2, 2). The pixel at (18,
    // 18), just past its lower right corner, then shows the shadow.
    EXPECT_EQ(selected.Count(kIconRed, RECT{2, 2, 18, 18}), 16 * 16);
    EXPECT_EQ(selected.dc.GetPixel(18, 18), ShadeColor(Highlight(), 50, -66)); // its shadow
    EXPECT_EQ(selected.dc.GetPixel(0, 0), Highlight());

    MemoryCanvas without(kPopupWidth, 20);
    Draw(without, popup, 9403, ItemData(popup, 2), PopupRow(), 0);
    EXPECT_GT(without.Count(kBlack, RECT{5, 0, 20, 20}), 0); // the check mark
    DestroyMenu(popup);
    frame->DestroyWindow();
}

// A dialog owner without a frame finds no toolbar: its items have no images.
TEST_F(XPMenuTest, OwnerWithoutFrameHasNoToolbarSource) {
    HMENU popup = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 9501, "Lonely");
    ConvertMenu(&m_window, popup, TRUE, FALSE);
    MenuImageRef image;
    EXPECT_FALSE(CommandImages().Lookup(9501, image));
    DestroyMenu(popup);
}

} // namespace
