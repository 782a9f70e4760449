/*
 * Draws the items of popups and of the menu bar into a device context. PaintPopupItems and
 * PaintBarItems copy the menu's record, select the menu font, derive an ItemLook for each item and
 * pass both to DrawItem, which picks the owner, the bar style or the popup style. They work on a
 * copy because WM_DRAWITEM runs the owner's code, which must not happen under the table's lock. A
 * popup is drawn with the rectangles already in its record, while a bar is laid out anew at each
 * painting. The bar's rectangle is kept in the record, and RefreshMenuBar needs it to repaint
 * later.
 */
#include "platform/menu/menu_paint.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/stock_fonts.h"
#include "platform/gdi/text_output.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"
#include "platform/user/paint_api.h"
#include "platform/user/position_api.h"
#include "platform/user/window_api.h"

namespace {

// DrawPopupText insets the label by these two columns, so they must equal the ones the popup's
// width was measured with.
constexpr int kCheckColumn = 22;
constexpr int kArrowColumn = 22;

// The part of an item's appearance that comes from the menu or window and not from the item
// itself. Popups leave hot, inactive and bar false.
struct ItemLook {
    bool selected = false;
    bool hot = false;
    bool inactive = false;
    bool hideAccelerators = false;
    bool bar = false;
};

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    // The pen must leave the context before it is deleted, as GDI objects are not to be deleted
    // while selected.
    SelectObject(dc, old);
    DeleteObject(pen);
}

// A check mark seven pixels wide and three thick, centred in `box`.
void DrawCheck(HDC dc, const RECT& box, COLORREF colour) {
    int x = (box.left + box.right) / 2 - 4;
    int y = (box.top + box.bottom) / 2 - 1;
    // In a box from (0, 0) to (22, 18), x is 7 and y is 8. The short stroke goes down from (7, 8)
    // and the long one climbs from (9, 10). LineTo leaves out its end point, so the short stroke's
    // last pixel is (9, 10), where the long one begins. Each further pass repeats both one pixel
    // lower.
    for (int thick = 0; thick < 3; ++thick) {
        Line(dc, x, y + thick, x + 3, y + 3 + thick, colour);
        Line(dc, x + 2, y + 2 + thick, x + 8, y - 4 + thick, colour);
    }
}

void DrawRadio(HDC dc, const RECT& box, COLORREF colour) {
    int cx = (box.left + box.right) / 2;
    int cy = (box.top + box.bottom) / 2;
    HBRUSH brush = CreateSolidBrush(colour);
    // The outline has the fill's colour, so the dot looks solid instead of ringed by the context's
    // current pen.
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Ellipse(dc, cx - 3, cy - 3, cx + 3, cy + 3);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

void DrawArrow(HDC dc, const RECT& rect, COLORREF colour) {
    int x = rect.right - kArrowColumn / 2 - 2;
    int cy = (rect.top + rect.bottom) / 2;
    // Draws four columns of 7, 5, 3 and 1 pixels, which make a triangle pointing right.
    for (int i = 0; i < 4; ++i) {
        Line(dc, x + i, cy - 3 + i, x + i, cy + 4 - i, colour);
    }
}

// The default item's bold face, selected for as long as the scope lives.
class BoldScope {
public:
    BoldScope(HDC dc, bool bold) : m_dc(dc) {
        if (bold) {
            // Starts from the stock font's description so that only the weight differs from the
            // other items.
            LOGFONTA logFont = StockLogFont(DEFAULT_GUI_FONT);
            logFont.lfWeight = FW_BOLD;
            m_font = CreateFontIndirectA(&logFont);
            m_old = SelectObject(dc, m_font);
        }
    }
    ~BoldScope() {
        // For an item that is not bold no font was made, and the context is left as it was.
        if (m_font != nullptr) {
            SelectObject(m_dc, m_old);
            DeleteObject(m_font);
        }
    }
    BoldScope(const BoldScope&) = delete;
    BoldScope& operator=(const BoldScope&) = delete;

private:
    HDC m_dc;
    HFONT m_font = nullptr;
    HGDIOBJ m_old = nullptr;
};

void DrawPopupText(HDC dc, const MenuItem& item, const RECT& rect, const ItemLook& look) {
    UINT hide = look.hideAccelerators ? DT_HIDEPREFIX : 0;
    auto tab = item.text.find('\t');
    std::string label = item.text.substr(0, tab);
    // Label and shortcut share this rectangle, one from the left and one from the right. In an
    // item 164 wide it runs from 22 to 142: a label of 60 ends at 82, a shortcut of 40 starts at
    // 102, and the measured gap of 20 lies between them.
    RECT labelRect{rect.left + kCheckColumn, rect.top, rect.right - kArrowColumn, rect.bottom};
    DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &labelRect,
              DT_SINGLELINE | DT_VCENTER | hide);
    if (tab != std::string::npos) {
        std::string shortcut = item.text.substr(tab + 1);
        DrawTextA(dc, shortcut.c_str(), static_cast<int>(shortcut.size()), &labelRect,
                  DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    }
}

// A standard popup item: highlight, check column, label and shortcut, submenu arrow.
void DrawStandardPopupItem(HDC dc, const MenuItem& item, const ItemLook& look) {
    const RECT& rect = item.rect;
    Fill(dc, rect, GetSysColor(look.selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    if (item.IsSeparator()) {
        int mid = (rect.top + rect.bottom) / 2;
        // A dark line directly above a light one looks like a groove. The text colours and columns
        // below do not apply to separators.
        Line(dc, rect.left + 1, mid - 1, rect.right - 1, mid - 1, GetSysColor(COLOR_3DSHADOW));
        Line(dc, rect.left + 1, mid, rect.right - 1, mid, GetSysColor(COLOR_3DHILIGHT));
        return;
    }
    COLORREF text = GetSysColor(look.selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    // Gray wins over the highlight's text colour, so a selected grayed item still reads as
    // unavailable.
    if (item.IsGrayed()) {
        text = GetSysColor(COLOR_GRAYTEXT);
    }
    SetTextColor(dc, text);
    // Without this the text would be drawn on boxes of the background colour, over the highlight.
    SetBkMode(dc, TRANSPARENT);
    RECT box{rect.left, rect.top, rect.left + kCheckColumn, rect.bottom};
    if (item.state & MFS_CHECKED) {
        (item.type & MFT_RADIOCHECK) ? DrawRadio(dc, box, text) : DrawCheck(dc, box, text);
    }
    BoldScope bold(dc, (item.state & MFS_DEFAULT) != 0);
    DrawPopupText(dc, item, rect, look);
    if (item.submenu != nullptr) {
        DrawArrow(dc, rect, text);
    }
}

void DrawStandardBarItem(HDC dc, const MenuItem& item, const ItemLook& look) {
    const RECT& rect = item.rect;
    Fill(dc, rect, GetSysColor(look.selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    if (look.hot && !look.selected && !look.inactive) {
        // A system colour brush belongs to the system and is not deleted here, unlike the brushes
        // made in Fill.
        HBRUSH frame = GetSysColorBrush(COLOR_HIGHLIGHT);
        FrameRect(dc, &rect, frame);
    }
    // An inactive window grays its whole bar, even a selected item; below, a grayed item is gray
    // whatever this picks.
    int colour = look.inactive   ? COLOR_GRAYTEXT
                 : look.selected ? COLOR_HIGHLIGHTTEXT
                                 : COLOR_MENUTEXT;
    SetTextColor(dc, GetSysColor(item.IsGrayed() ? COLOR_GRAYTEXT : colour));
    SetBkMode(dc, TRANSPARENT);
    RECT textRect = rect;
    DrawTextA(dc, item.text.c_str(), static_cast<int>(item.text.size()), &textRect,
              DT_SINGLELINE | DT_VCENTER | DT_CENTER | (look.hideAccelerators ? DT_HIDEPREFIX : 0));
}

// The item states as the owner sees them in WM_DRAWITEM.
UINT OwnerDrawState(const MenuItem& item, const ItemLook& look) {
    UINT state = 0;
    state |= look.selected ? ODS_SELECTED : 0;
    // Grayed and disabled are tested as separate bits, so the owner learns which of the two is
    // set.
    state |= (item.state & MF_GRAYED) ? ODS_GRAYED : 0;
    state |= (item.state & MF_DISABLED) ? ODS_DISABLED : 0;
    state |= (item.state & MFS_CHECKED) ? ODS_CHECKED : 0;
    state |= (item.state & MFS_DEFAULT) ? ODS_DEFAULT : 0;
    state |= look.hideAccelerators ? ODS_NOACCEL : 0;
    // Hover and inactive window are reported for bars only, and a selected item does not count as
    // hovered.
    if (look.bar) {
        state |= look.hot && !look.selected ? ODS_HOTLIGHT : 0;
        state |= look.inactive ? ODS_INACTIVE : 0;
    }
    return state;
}

void DrawOwnerDrawn(HDC dc, HMENU menu, HWND owner, const MenuItem& item, const ItemLook& look) {
    if (owner == nullptr) {
        return;
    }
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_MENU;
    draw.itemID = item.CommandKey();
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = OwnerDrawState(item, look);
    // For menus WM_DRAWITEM carries the menu handle in the window field, hence the cast.
    draw.hwndItem = reinterpret_cast<HWND>(menu);
    draw.hDC = dc;
    draw.rcItem = item.rect;
    draw.itemData = item.data;
    // The owner may leave its colours and objects in the context; the next item starts clean.
    COLORREF text = GetTextColor(dc);
    COLORREF back = GetBkColor(dc);
    int mode = GetBkMode(dc);
    HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
    HGDIOBJ brush = GetCurrentObject(dc, OBJ_BRUSH);
    SendMessageA(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    SelectObject(dc, font);
    SelectObject(dc, pen);
    SelectObject(dc, brush);
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    SetBkMode(dc, mode);
}

void DrawItem(HDC dc, HMENU menu, HWND owner, const MenuItem& item, const ItemLook& look) {
    if (item.IsOwnerDrawn()) {
        DrawOwnerDrawn(dc, menu, owner, item, look);
    } else if (look.bar) {
        DrawStandardBarItem(dc, item, look);
    } else {
        DrawStandardPopupItem(dc, item, look);
    }
}

// Keeps the menu font selected while the items are drawn, and puts the caller's font back when the
// painting function returns.
class FontScope {
public:
    explicit FontScope(HDC dc)
        : m_dc(dc), m_old(SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT))) {}
    ~FontScope() { SelectObject(m_dc, m_old); }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

} // namespace

void PaintPopupItems(HMENU menu, HDC dc) {
    MenuObject object;
    if (!SnapshotMenu(menu, object)) {
        return;
    }
    FontScope font(dc);
    for (std::size_t i = 0; i < object.items.size(); ++i) {
        ItemLook look;
        // A separator is not drawn as selected even if the record's index points at it.
        look.selected = static_cast<int>(i) == object.selected && !object.items[i].IsSeparator();
        look.hideAccelerators = object.hideAccelerators;
        DrawItem(dc, menu, object.owner, object.items[i], look);
    }
}

// A bar whose items its owner draws takes the flat menu bar colour behind them, as flat
// (owner-drawn) bars fill with the button face: the part after the last item then continues
// the items instead of showing a strip of the standard menu colour.
static int MenuBarBackground(const MenuObject& object) {
    for (const MenuItem& item : object.items) {
        if (item.IsOwnerDrawn()) {
            return COLOR_MENUBAR;
        }
    }
    return COLOR_MENU;
}

void PaintBarItems(HMENU menu, HWND window, HDC dc, const RECT& bar) {
    // The layout must come before the snapshot below, or the copy would hold the rectangles of the
    // previous painting. If the handle is no menu, both calls do nothing and the snapshot ends the
    // function.
    LayoutBar(menu, window, bar);
    WithMenu(menu, [&](MenuObject& live) { live.barRect = bar; });
    MenuObject object;
    if (!SnapshotMenu(menu, object)) {
        return;
    }
    // Fills the whole bar first, because the items may end before its right edge and owner-drawn
    // ones may be lower than the bar.
    FillRect(dc, &bar, GetSysColorBrush(MenuBarBackground(object)));
    FontScope font(dc);
    bool inactive = GetActiveWindow() != window;
    for (std::size_t i = 0; i < object.items.size(); ++i) {
        ItemLook look;
        look.bar = true;
        look.selected = static_cast<int>(i) == object.selected;
        look.hot = static_cast<int>(i) == object.hot;
        look.inactive = inactive;
        look.hideAccelerators = object.hideAccelerators;
        DrawItem(dc, menu, window, object.items[i], look);
    }
}

void RefreshMenuBar(HWND window) {
    HMENU menu = GetMenu(window);
    RECT bar{};
    // An empty rectangle means the bar has not been painted yet, so there is no place to repaint.
    // The rectangle is copied out because painting sends messages and must run after the lock is
    // released.
    if (!WithMenu(menu, [&](MenuObject& object) { bar = object.barRect; }) || IsRectEmpty(&bar)) {
        return;
    }
    // The item rectangles are in window coordinates, so the context must cover the frame and not
    // just the client area.
    HDC dc = GetWindowDC(window);
    PaintBarItems(menu, window, dc, bar);
    ReleaseDC(window, dc);
}
