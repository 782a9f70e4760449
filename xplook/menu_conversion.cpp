#include "xplook/menu_conversion.h"

#include "platform/afx/cwinapp.h"
#include "platform/afx/cwindow_dc.h"
#include "platform/gdi/text_output.h"
#include "xplook/menu_tables.h"
#include "xplook/menu_toolbar_images.h"
#include "xplook/menu_window_mark.h"
#include "xplook/packed_item_data.h"
#include "xplook/stock_object_scope.h"
#include "xplook/xp_menu_entry.h"

#include <algorithm>

namespace {

// Menu bar texts are measured in a rectangle this wide, on one line.
constexpr int kBarMeasureWidth = 1000;
constexpr int kTextBufferSize = 256;

struct Sizes {
    int itemHeight = 0;
    int separatorHeight = 0;
};

int BarTextWidth(CDC* dc, const char* text) {
    RECT rect{0, 0, kBarMeasureWidth, 0};
    ::DrawTextA(dc->GetSafeHdc(), text, -1, &rect, DT_CALCRECT | DT_SINGLELINE);
    return rect.right - rect.left;
}

void RememberText(const MENUITEMINFOA& info, const char* text) {
    if (info.hSubMenu != nullptr) {
        PopupTexts().SetAt(info.hSubMenu, text);
    } else {
        CommandTexts().SetAt(info.wID, text);
    }
}

void RememberImage(const MENUITEMINFOA& info, const std::vector<CControlBar*>& bars) {
    std::optional<MenuImageRef> image = FindToolbarImage(bars, info.wID);
    if (!image) {
        return;
    }
    if (info.hSubMenu != nullptr) {
        PopupImages().SetAt(info.hSubMenu, *image);
    } else {
        CommandImages().SetAt(info.wID, *image);
    }
}

// Makes the item at `position` owner-drawn unless it is already, or is a bitmap in a bar;
// keeps its text and image. True when it was converted now.
bool ConvertItem(CDC* dc, HMENU menu, UINT position, BOOL menuBar,
                 const std::vector<CControlBar*>* bars, bool* separator) {
    char text[kTextBufferSize] = {};
    MENUITEMINFOA info{};
    info.cbSize = kMenuItemInfoSize32;
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_TYPE;
    info.dwTypeData = text;
    info.cch = kTextBufferSize;
    if (!::GetMenuItemInfoA(menu, position, TRUE, &info)) {
        return false;
    }
    *separator = (info.fType & MFT_SEPARATOR) != 0;
    if ((info.fType & MFT_OWNERDRAW) || (menuBar && (info.fType & MFT_BITMAP))) {
        return false;
    }
    MENUITEMINFOA update{};
    update.cbSize = kMenuItemInfoSize32;
    update.fMask = MIIM_TYPE;
    update.fType = info.fType | MFT_OWNERDRAW;
    if (menuBar) {
        update.fMask |= MIIM_DATA;
        update.dwItemData = PackBarItemData(BarTextWidth(dc, text));
    }
    ::SetMenuItemInfoA(menu, position, TRUE, &update);
    if (info.fType & MFT_SEPARATOR) {
        return true;
    }
    RememberText(info, (info.fType & MFT_BITMAP) ? "" : text);
    if (bars != nullptr) {
        RememberImage(info, *bars);
    }
    return true;
}

// Every item's data word, from the separators found while converting.
void WritePopupSizes(HMENU menu, const std::vector<bool>& separators, const Sizes& sizes,
                     int widestLabel, int widestShortcut) {
    for (std::size_t position = 0; position < separators.size(); ++position) {
        MENUITEMINFOA info{};
        info.cbSize = kMenuItemInfoSize32;
        info.fMask = MIIM_DATA;
        info.dwItemData = separators[position]
                              ? static_cast<ULONG_PTR>(sizes.separatorHeight)
                              : PackPopupItemData(sizes.itemHeight, widestShortcut, widestLabel);
        ::SetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info);
    }
}

} // namespace

void ConvertWindowMenuBar(CWnd* window) {
    if (!IsMenuWindowMarked(window)) {
        return;
    }
    HMENU bar = ::GetMenu(window->m_hWnd);
    if (bar != nullptr) {
        ConvertMenu(window, bar, TRUE, TRUE);
    }
}

void ConvertMenu(CWnd* owner, HMENU menu, BOOL enabled, BOOL menuBar) {
    if (!enabled) {
        return;
    }
    PruneDeadPopupEntries();
    int count = ::GetMenuItemCount(menu);
    // Texts measure the same on any context with the font; a memory context costs nothing to
    // release, where a window's context presents its surface and a context of no window reads
    // the whole screen back.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CStockObjectScope font(&dc, DEFAULT_GUI_FONT);
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(dc.GetSafeHdc(), &metrics);
    Sizes sizes{MenuItemHeight(metrics.tmHeight), MenuSeparatorHeight(metrics.tmHeight)};

    // Popups find their images in the owner's toolbars. (The layer has no MDI frames, whose
    // active child's system menu would keep the standard look.)
    std::optional<std::vector<CControlBar*>> bars;
    if (!menuBar && owner != nullptr) {
        std::vector<CControlBar*> source = MenuToolbarSource(owner);
        if (!source.empty()) {
            bars = std::move(source);
        }
    }
    int widestLabel = 0;
    int widestShortcut = 0;
    std::vector<bool> separators(static_cast<std::size_t>(std::max(count, 0)), false);
    for (int position = 0; position < count; ++position) {
        bool separator = false;
        ConvertItem(&dc, menu, static_cast<UINT>(position), menuBar, bars ? &*bars : nullptr,
                    &separator);
        separators[static_cast<std::size_t>(position)] = separator;
        if (!menuBar) {
            CXPMenuEntry entry(menu, static_cast<UINT>(position), TRUE);
            widestLabel = std::max(widestLabel, entry.MeasureLabel(&dc));
            widestShortcut = std::max(widestShortcut, entry.MeasureShortcut(&dc));
        }
    }
    if (!menuBar) {
        WritePopupSizes(menu, separators, sizes, widestLabel, widestShortcut);
    }
}

BOOL IsMenuConverted(HMENU menu) {
    MENUITEMINFOA info{};
    info.cbSize = kMenuItemInfoSize32;
    info.fMask = MIIM_TYPE;
    if (!::GetMenuItemInfoA(menu, 0, TRUE, &info)) {
        return FALSE;
    }
    return (info.fType & MFT_OWNERDRAW) != 0 ? TRUE : FALSE;
}
