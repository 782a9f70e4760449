#include "xplook/xp_menu_entry.h"

#include "platform/gdi/text_output.h"
#include "xplook/bold_font_scope.h"
#include "xplook/menu_tables.h"

namespace {

// State, id, submenu, type and data: everything the look needs but the text.
constexpr UINT kEntryMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_TYPE | MIIM_DATA;

int TextWidth(CDC* dc, const CString& text) {
    SIZE size{};
    ::GetTextExtentPoint32A(dc->GetSafeHdc(), text, text.GetLength(), &size);
    return size.cx;
}

} // namespace

CXPMenuEntry::CXPMenuEntry(HMENU menu, UINT item, BOOL byPosition) {
    m_info.cbSize = kMenuItemInfoSize32;
    m_info.fMask = kEntryMask;
    if (!::GetMenuItemInfoA(menu, item, byPosition, &m_info) && !byPosition && item == 0) {
        // Separators have command 0 but answer to no command in a lookup; an item drawn with
        // command 0 is one of them.
        m_info.fType = MFT_SEPARATOR | MFT_OWNERDRAW;
    }
    if (IsSeparator()) {
        return;
    }
    MenuImageRef image;
    if (m_info.hSubMenu != nullptr) {
        PopupTexts().Lookup(m_info.hSubMenu, m_text);
        if (PopupImages().Lookup(m_info.hSubMenu, image)) {
            m_imageList = image.imageList;
            m_imageIndex = image.imageIndex;
        }
    } else {
        CommandTexts().Lookup(m_info.wID, m_text);
        if (CommandImages().Lookup(m_info.wID, image)) {
            m_imageList = image.imageList;
            m_imageIndex = image.imageIndex;
        }
    }
}

int CXPMenuEntry::GetLabel(CString& label) const {
    int tab = m_text.Find('\t');
    label = tab < 0 ? m_text : m_text.Left(tab);
    return label.GetLength();
}

int CXPMenuEntry::GetShortcut(CString& shortcut) const {
    int tab = m_text.Find('\t');
    shortcut = tab < 0 ? CString() : m_text.Mid(tab + 1);
    return shortcut.GetLength();
}

int CXPMenuEntry::MeasureLabel(CDC* dc) const {
    CString label;
    if (IsSeparator() || GetLabel(label) == 0) {
        return 0;
    }
    // Only the first '&' goes: it marks the mnemonic and is not drawn.
    int prefix = label.Find('&');
    if (prefix >= 0) {
        label = label.Left(prefix) + label.Mid(prefix + 1);
    }
    CBoldFontScope bold(dc, IsDefault() != FALSE);
    return TextWidth(dc, label);
}

int CXPMenuEntry::MeasureShortcut(CDC* dc) const {
    CString shortcut;
    if (IsSeparator() || GetShortcut(shortcut) == 0) {
        return 0;
    }
    CBoldFontScope bold(dc, IsDefault() != FALSE);
    return TextWidth(dc, shortcut);
}
