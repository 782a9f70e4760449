/*
 * Paints one menu item in layers: background, label and shortcut, then for popup items the check
 * box and the image or mark. Draw keeps that order and returns early for separators, items without
 * a label and menu bar items. The helpers share markBack, the colour last filled behind the mark,
 * so that DrawMark can blend into it. An open menu bar item also leaves its box in
 * DroppedItemRect, which the popup's frame reads to join the two.
 */
#include "platform/gdi/draw_state.h"
#include "platform/gdi/icons.h"
#include "platform/gdi/image_list.h"
#include "platform/gdi/sys_colors.h"
#include "platform/gdi/system_bitmaps.h"
#include "platform/gdi/text_output.h"
#include "platform/picture/resource_images.h"
#include "platform/user/system_api.h"
#include "xplook/bold_font_scope.h"
#include "xplook/brush_scope.h"
#include "xplook/hls_color.h"
#include "xplook/menu_painting.h"
#include "xplook/pen_scope.h"
#include "xplook/xp_menu_entry.h"

#include <algorithm>

// Popup geometry, in the menu window's client coordinates (a single-column popup's items
// start at x = 0):
//
// | element        | place                                                    |
// |----------------|----------------------------------------------------------|
// | icon column    | item's left edge to x = 22                               |
// | label          | x = 30 to the right edge, vertically centred             |
// | shortcut       | right-aligned, ending 12 pixels before the right edge    |
// | check box      | left + 1 .. left + 20, top + 1 .. bottom - 1             |
// | icon           | 16 x 16 at left + 3 (raised to left + 2 when selected)   |
// | separator line | mid row, from left + 30 to right - 2                     |

namespace {

constexpr int kIconColumnRight = 22;
constexpr int kLabelLeft = 30;
constexpr int kShortcutMargin = 12;
constexpr int kBarStrip = 4;
constexpr int kIconSize = 16;

// Taken from the system's button colour on each call, so a changed colour scheme shows at the next
// paint.
COLORREF Face(int light) {
    return ShadeColor(GetSysColor(COLOR_BTNFACE), light, 0);
}

// The soft shadow right of an open menu bar item: per column, the first row (from the item's
// top) that is darkened and the factor of each row from there (the last factor repeats).
struct StripColumn {
    int offsetFromRight; // 1 is the outermost column
    int firstRow;
    int factors[4];
    int count;
};
constexpr StripColumn kStripShade[] = {
    {1, 6, {93}, 1},
    {2, 5, {93, 88}, 2},
    {3, 4, {93, 88, 83}, 3},
    {4, 4, {93, 88, 83, 78}, 4},
};

// Scales each channel to `factor` percent, rounding down: 200 at 93 becomes 186.
COLORREF Darken(COLORREF colour, int factor) {
    return RGB(static_cast<BYTE>(GetRValue(colour) * factor / 100),
               static_cast<BYTE>(GetGValue(colour) * factor / 100),
               static_cast<BYTE>(GetBValue(colour) * factor / 100));
}

// Darkens the pixels already there, so the strip must be filled afresh first; a second pass would
// darken it twice.
void ShadeStrip(CDC* dc, const RECT& rect) {
    for (const StripColumn& column : kStripShade) {
        int x = rect.right - column.offsetFromRight;
        for (int y = rect.top + column.firstRow; y < rect.bottom; ++y) {
            // For the column 3 from the right, rows top + 4, + 5 and + 6 take 93, 88 and 83, and
            // 83 then repeats to the bottom.
            int step = std::min(y - rect.top - column.firstRow, column.count - 1);
            dc->SetPixel(x, y, Darken(dc->GetPixel(x, y), column.factors[step]));
        }
    }
}

void FramedBox(CDC* dc, const RECT& rect, COLORREF outline, COLORREF fill) {
    CPenScope pen(dc, outline);
    CBrushScope brush(dc, fill);
    dc->Rectangle(&rect);
}

bool HidesPrefixes(BOOL noAccelerator) {
    if (!noAccelerator) {
        return false;
    }
    // Starts as TRUE so that a failed query leaves the underlines visible.
    BOOL cues = TRUE;
    ::SystemParametersInfoA(SPI_GETKEYBOARDCUES, 0, &cues, 0);
    return cues == FALSE;
}

} // namespace

void CXPMenuEntry::DrawBackground(CDC* dc, const RECT& rect, BOOL selected, BOOL menuBar, BOOL hot,
                                  BOOL inactive, COLORREF& markBack, BOOL& dropped) const {
    // A bar item from 0 to 60 has its box in 0 to 56 and keeps 56 to 60 for the shadow strip.
    RECT narrow{rect.left, rect.top, rect.right - kBarStrip, rect.bottom};
    RECT strip{rect.right - kBarStrip, rect.top, rect.right, rect.bottom};
    if (menuBar && selected) {
        // Recorded without the strip, since the popup's joint has to meet the edges of the visible
        // box.
        DroppedItemRect() = narrow;
        dropped = TRUE;
        FramedBox(dc, narrow, GetSysColor(COLOR_3DDKSHADOW), Face(20));
        dc->FillSolidRect(&strip, GetSysColor(COLOR_BTNFACE));
        // Takes the whole rectangle because the columns count back from its right edge; the four
        // of them exactly fill the strip.
        ShadeStrip(dc, rect);
        return;
    }
    // An open bar item has already returned, so a bar item gets here only by being hot. Being
    // inactive cancels hot but not selected.
    if (selected || (hot && !inactive)) {
        markBack = IsGrayed() ? Face(73) : ShadeColor(GetSysColor(COLOR_HIGHLIGHT), 70, -57);
        if (menuBar) {
            FramedBox(dc, narrow, GetSysColor(COLOR_HIGHLIGHT), markBack);
            dc->FillSolidRect(&strip, GetSysColor(COLOR_BTNFACE));
        } else {
            FramedBox(dc, rect, GetSysColor(COLOR_HIGHLIGHT), markBack);
        }
        return;
    }
    if (menuBar) {
        dc->FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
        return;
    }
    RECT column{rect.left, rect.top, kIconColumnRight, rect.bottom};
    RECT text{kIconColumnRight, rect.top, rect.right, rect.bottom};
    dc->FillSolidRect(&column, Face(20));
    dc->FillSolidRect(&text, Face(75));
    markBack = Face(75);
}

void CXPMenuEntry::DrawCheckBox(CDC* dc, const RECT& rect, BOOL selected,
                                COLORREF& markBack) const {
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    // Replaces the background's markBack, because the mark now sits on the box and not on the row.
    markBack = IsGrayed() ? Face(73)
               : selected ? ShadeColor(highlight, 50, -50)
                          : ShadeColor(highlight, 70, -57);
    RECT box{rect.left + 1, rect.top + 1, rect.left + 20, rect.bottom - 1};
    FramedBox(dc, box, highlight, markBack);
}

bool CXPMenuEntry::DrawImage(CDC* dc, const RECT& rect, BOOL selected) const {
    // False tells Draw that nothing was painted, so a checked item falls back to the plain mark.
    if (m_imageList == nullptr || m_imageIndex == -1) {
        return false;
    }
    bool raised = selected && !IsGrayed();
    // A grayed item gets only this one-colour silhouette, at offset 3. A selected, unchecked one
    // gets it as a shadow at offset 4, with the icon over it at offset 2. A checked item that is
    // not grayed skips it and keeps its icon flat at 3.
    if (IsGrayed() || (selected && !IsChecked())) {
        // ImageList_GetIcon makes a new icon that belongs to the caller, hence the DestroyIcon
        // below.
        HICON icon = ImageList_GetIcon(m_imageList, m_imageIndex, ILD_NORMAL);
        COLORREF shadow = raised ? ShadeColor(GetSysColor(COLOR_HIGHLIGHT), 50, -66) : Face(-27);
        HBRUSH brush = ::CreateSolidBrush(shadow);
        int offset = raised ? 4 : 3;
        ::DrawStateA(dc->GetSafeHdc(), brush, nullptr, reinterpret_cast<LPARAM>(icon), 0,
                     rect.left + offset, rect.top + offset, kIconSize, kIconSize,
                     DST_ICON | DSS_MONO);
        ::DeleteObject(brush);
        ::DestroyIcon(icon);
    }
    if (!IsGrayed()) {
        int offset = selected && !IsChecked() ? 2 : 3;
        ImageList_Draw(m_imageList, m_imageIndex, dc->GetSafeHdc(), rect.left + offset,
                       rect.top + offset, ILD_TRANSPARENT);
    }
    return true;
}

void CXPMenuEntry::DrawMark(CDC* dc, const RECT& rect, COLORREF markBack) const {
    COLORREF mark = IsGrayed() ? Face(-27) : GetSysColor(COLOR_MENUTEXT);
    if (IsRadio()) {
        // The middle of the check box: with left 0, top 0 and bottom 20 the centre is 12, 10, and
        // the ellipse's bounds run from 8, 7 to 15, 14.
        int cx = (rect.left + 5 + rect.left + 20) / 2;
        int cy = (rect.top + rect.bottom) / 2;
        {
            CPenScope pen(dc, mark);
            CBrushScope brush(dc, mark);
            dc->Ellipse(cx - 4, cy - 3, cx + 3, cy + 4);
        }
        dc->SetPixel(cx + 1, cy + 2, markBack);
        return;
    }
    // The check bitmap takes the text colour, which for a grayed item is the lighter grey of
    // its text; the mark has a grey of its own.
    dc->SetTextColor(mark);
    // The bitmap's ground is painted in this colour, so it must match the fill beneath or the
    // check would stand in a visible block.
    dc->SetBkColor(markBack);
    HBITMAP check = ::LoadBitmapA(nullptr, MAKEINTRESOURCEA(OBM_CHECK));
    ::DrawStateA(dc->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(check), 0,
                 rect.left + 5, rect.top + 3, 15, rect.bottom - rect.top, DST_BITMAP);
    ::DeleteObject(check);
}

BOOL CXPMenuEntry::Draw(CDC* dc, LPCRECT rectIn, BOOL selected, BOOL menuBar, BOOL hot,
                        BOOL inactive, BOOL noAccelerator) const {
    const RECT rect = *rectIn;
    COLORREF markBack = Face(75);
    BOOL dropped = FALSE;
    // Has to come first, as it fills the whole item and would cover anything drawn earlier.
    DrawBackground(dc, rect, selected, menuBar, hot, inactive, markBack, dropped);
    if (IsSeparator()) {
        int mid = (rect.top + rect.bottom) / 2;
        CPenScope pen(dc, Face(-18));
        dc->MoveTo(rect.left + kLabelLeft, mid);
        // LineTo leaves out its end point, so the last pixel drawn is at right - 2.
        dc->LineTo(rect.right - 1, mid);
        return dropped;
    }
    CString label;
    // Without a label the item stays bare: its shortcut, check box and image are skipped too.
    if (GetLabel(label) == 0) {
        return dropped;
    }
    // Inactive wins over grayed, so both kinds of item look alike in an inactive window.
    COLORREF text = inactive     ? GetSysColor(COLOR_BTNSHADOW)
                    : IsGrayed() ? Face(-18)
                                 : GetSysColor(COLOR_MENUTEXT);
    dc->SetTextColor(text);
    dc->SetBkMode(TRANSPARENT);
    UINT hide = HidesPrefixes(noAccelerator) ? DT_HIDEPREFIX : 0;
    if (menuBar) {
        // Centred in the box without the strip, so the text does not move when the item opens.
        RECT area{rect.left, rect.top, rect.right - kBarStrip, rect.bottom};
        ::DrawTextA(dc->GetSafeHdc(), label, label.GetLength(), &area,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | hide);
        return dropped;
    }
    // Lasts to the end of the function, so a default item's shortcut is bold as well, just as
    // MeasureShortcut measures it.
    CBoldFontScope bold(dc, IsDefault() != FALSE);
    RECT labelArea{kLabelLeft, rect.top, rect.right, rect.bottom};
    ::DrawTextA(dc->GetSafeHdc(), label, label.GetLength(), &labelArea,
                DT_VCENTER | DT_SINGLELINE | hide);
    CString shortcut;
    if (GetShortcut(shortcut) > 0) {
        RECT shortcutArea{kLabelLeft, rect.top, rect.right - kShortcutMargin, rect.bottom};
        ::DrawTextA(dc->GetSafeHdc(), shortcut, shortcut.GetLength(), &shortcutArea,
                    DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    // The box is filled, so it must be down before the image or mark that sits on it.
    if (IsChecked()) {
        DrawCheckBox(dc, rect, selected, markBack);
    }
    // DrawImage runs for unchecked items too; a checked item with an image shows that image on the
    // box in place of the mark.
    if (!DrawImage(dc, rect, selected) && IsChecked()) {
        DrawMark(dc, rect, markBack);
    }
    return dropped;
}
