/*
 * Turns a menu's items into rectangles, stacked for a popup and side by side for a bar, and stores
 * them in the menu's record for painting and hit testing. LayoutPopup and LayoutBar work alike:
 * copy the record, measure the copy, then write the rectangles back under WithMenu. They measure a
 * copy because an owner-drawn item is sized by a WM_MEASUREITEM message, which must not be sent
 * under the table's lock.
 */
#include "platform/gdi/gdi.h"
#include "platform/gdi/text_output.h"
#include "platform/menu/menu_paint.h"
#include "platform/user/message_api.h"
#include "platform/user/paint_api.h"

#include <algorithm>
#include <cctype>

namespace {

// Popup geometry: a column for check marks before the label, a gap before the shortcut
// column, room for the submenu arrow after it.
constexpr int kCheckColumn = 22;
constexpr int kShortcutGap = 20;
// The check and arrow columns are defined again in menu_paint.cpp; the values must agree, or
// labels are drawn in a space other than the one measured here.
constexpr int kArrowColumn = 22;
constexpr int kMinItemHeight = 18;
constexpr int kSeparatorHeight = 9;
constexpr int kBarPadding = 7;

struct TextSize {
    int label = 0;
    int shortcut = 0;
    int height = 0;
};

// Drops an '&' that has a character after it and keeps that character: "Save && E&xit" becomes
// "Save & Exit". An '&' at the very end stays.
std::string WithoutPrefix(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
        }
        out.push_back(text[i]);
    }
    return out;
}

int Width(HDC dc, const std::string& text) {
    SIZE size{};
    std::string plain = WithoutPrefix(text);
    GetTextExtentPoint32A(dc, plain.c_str(), static_cast<int>(plain.size()), &size);
    return size.cx;
}

TextSize MeasureText(HDC dc, const MenuItem& item) {
    TextSize size;
    // Without a tab, find gives npos and the label is the whole text; "&Open\tCtrl+O" splits into
    // "&Open" and "Ctrl+O".
    auto tab = item.text.find('\t');
    size.label = Width(dc, item.text.substr(0, tab));
    if (tab != std::string::npos) {
        size.shortcut = Width(dc, item.text.substr(tab + 1));
    }
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    size.height = metrics.tmHeight;
    return size;
}

// Asks the owner for an owner-drawn item's size.
SIZE MeasureOwnerDrawn(HWND owner, const MenuItem& item) {
    // Starts zeroed, so with no owner, or one that leaves the sizes alone, the item measures 0 by
    // 0.
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_MENU;
    measure.itemID = item.CommandKey();
    measure.itemData = item.data;
    if (owner != nullptr) {
        SendMessageA(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    }
    return SIZE{static_cast<LONG>(measure.itemWidth), static_cast<LONG>(measure.itemHeight)};
}

// The rows of a popup before the widths are known: height and wanted width per item.
std::vector<SIZE> MeasurePopupItems(const MenuObject& object, HWND owner, HDC dc) {
    std::vector<SIZE> sizes;
    int widestLabel = 0;
    int widestShortcut = 0;
    for (const MenuItem& item : object.items) {
        if (item.IsOwnerDrawn()) {
            sizes.push_back(MeasureOwnerDrawn(owner, item));
        } else if (item.IsSeparator()) {
            sizes.push_back(SIZE{0, kSeparatorHeight});
        } else {
            TextSize text = MeasureText(dc, item);
            widestLabel = std::max(widestLabel, text.label);
            widestShortcut = std::max(widestShortcut, text.shortcut);
            // A font height of 13 gives a row of 19; one of 11 gives 17, which is raised to 18.
            sizes.push_back(SIZE{0, std::max(kMinItemHeight, static_cast<int>(text.height) + 6)});
        }
    }
    // With a widest label of 60 and a widest shortcut of 40 this is 22 + 60 + 20 + 40 + 22 = 164;
    // without shortcuts the gap goes too, leaving 104.
    int standardWidth = kCheckColumn + widestLabel +
                        (widestShortcut > 0 ? kShortcutGap + widestShortcut : 0) + kArrowColumn;
    // A second pass, since the common width is known only after the last label. Each item pushed
    // one size, so the indexes match.
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (!object.items[i].IsOwnerDrawn()) {
            sizes[i].cx = standardWidth;
        }
    }
    return sizes;
}

// A context with the menu font, for measuring.
class MeasureContext {
public:
    MeasureContext() : m_dc(CreateCompatibleDC(nullptr)) {
        m_old = SelectObject(m_dc, GetStockObject(DEFAULT_GUI_FONT));
    }
    ~MeasureContext() {
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
    }
    // A copy would delete the same context twice.
    MeasureContext(const MeasureContext&) = delete;
    MeasureContext& operator=(const MeasureContext&) = delete;
    HDC Get() const { return m_dc; }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

} // namespace

char MnemonicOf(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] != '&') {
                return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
            }
            // Skips the second half of "&&", so "A && &b" gives 'B'.
            ++i;
        }
    }
    return 0;
}

SIZE LayoutPopup(HMENU menu, HWND owner) {
    MenuObject object;
    if (!SnapshotMenu(menu, object)) {
        return SIZE{0, 0};
    }
    MeasureContext context;
    std::vector<SIZE> sizes = MeasurePopupItems(object, owner, context.Get());
    int width = 0;
    for (const SIZE& size : sizes) {
        // One wide owner-drawn item widens every row, so the highlight spans the popup.
        width = std::max(width, static_cast<int>(size.cx));
    }
    int top = 0;
    std::vector<RECT> rects;
    for (const SIZE& size : sizes) {
        rects.push_back(RECT{0, top, width, top + static_cast<int>(size.cy)});
        // Rows of 19, 9 and 19 start at 0, 19 and 28 and make a height of 47.
        top += size.cy;
    }
    WithMenu(menu, [&](MenuObject& live) {
        // The owner may have added or removed items while it answered WM_MEASUREITEM, so both
        // lengths bound the loop.
        for (std::size_t i = 0; i < live.items.size() && i < rects.size(); ++i) {
            live.items[i].rect = rects[i];
        }
    });
    return SIZE{width, top};
}

void LayoutBar(HMENU menu, HWND window, const RECT& bar) {
    MenuObject object;
    if (!SnapshotMenu(menu, object)) {
        return;
    }
    MeasureContext context;
    std::vector<RECT> rects;
    int left = bar.left;
    for (const MenuItem& item : object.items) {
        int width = 0;
        int height = bar.bottom - bar.top;
        if (item.IsOwnerDrawn()) {
            SIZE wanted = MeasureOwnerDrawn(window, item);
            width = wanted.cx;
            // A height of 0 takes the bar's own.
            height = wanted.cy > 0 ? std::min(static_cast<int>(wanted.cy), height) : height;
        } else if (!item.IsSeparator()) {
            // A separator that is not owner-drawn keeps width 0 on a bar; a label 30 wide takes 30
            // + 2 * 7 = 44.
            width = MeasureText(context.Get(), item).label + 2 * kBarPadding;
        }
        rects.push_back(RECT{left, bar.top, left + width, bar.top + height});
        left += width;
    }
    WithMenu(menu, [&](MenuObject& live) {
        live.barWindow = window;
        for (std::size_t i = 0; i < live.items.size() && i < rects.size(); ++i) {
            live.items[i].rect = rects[i];
        }
    });
}
