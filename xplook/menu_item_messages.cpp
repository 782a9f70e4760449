#include "xplook/menu_item_messages.h"

#include "xplook/packed_item_data.h"
#include "xplook/xp_menu_entry.h"

#include <cctype>

void MeasureMenuItem(LPMEASUREITEMSTRUCT measure) {
    if (measure == nullptr || measure->CtlType != ODT_MENU) {
        return;
    }
    ULONG_PTR data = measure->itemData;
    measure->itemHeight = static_cast<UINT>(PackedHeight(data));
    if (IsPackedBarItem(data)) {
        // A height of 0 lets the menu bar's own height apply.
        measure->itemWidth = static_cast<UINT>(PackedLabelWidth(data) + kBarWidthMargin);
    } else {
        measure->itemWidth = static_cast<UINT>(PackedLabelWidth(data) + PackedShortcutWidth(data) +
                                               kPopupWidthMargin);
    }
}

namespace {

char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// An "&" before the character marks it, unless that "&" is the second of "&&", which stands
// for a literal ampersand.
bool HasMnemonic(const CString& label, char wanted) {
    for (int i = label.GetLength() - 2; i >= 0; --i) {
        if (label[i] == '&' && Upper(label[i + 1]) == wanted && (i == 0 || label[i - 1] != '&')) {
            return true;
        }
    }
    return false;
}

} // namespace

// The system menu is searched too: once converted, its items have no texts of their own, so
// without an answer from the tables its mnemonics would be lost.
LRESULT FindMenuMnemonic(HMENU menu, UINT character, UINT flags) {
    bool searched = flags == 0 || (flags & MF_POPUP) != 0;
    if (!searched) {
        return 0;
    }
    char wanted = Upper(static_cast<char>(character & 0xFF));
    int count = ::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        CXPMenuEntry entry(menu, static_cast<UINT>(position), TRUE);
        CString label;
        entry.GetLabel(label);
        if (HasMnemonic(label, wanted)) {
            return MAKELRESULT(position, MNC_EXECUTE);
        }
    }
    return 0;
}
