#include "kestrune/sweeper_dialog.h"
#include "platform/afx/cmenu.h"
#include "xplook/menu_conversion.h"
#include "xplook/menu_item_messages.h"
#include "xplook/menu_painting.h"
#include "xplook/menu_window_mark.h"

void CSweeperDialog::PrepareXPMenus() {
    MarkMenuWindow(this, TRUE);
    ConvertWindowMenuBar(this);
}

// Runs after the command-update pass, so the items are converted with their check marks set.
void CSweeperDialog::ConvertOpeningPopup(HMENU popup) {
    ConvertMenu(this, popup, IsMenuWindowMarked(this), FALSE);
}

void CSweeperDialog::OnMeasureItem(int, LPMEASUREITEMSTRUCT item) {
    MeasureMenuItem(item);
}

// Menu items are drawn here; the owner-drawn controls draw themselves through the default
// handling, which reflects the message to them.
void CSweeperDialog::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
    if (!DrawMenuItem(item, m_hWnd)) {
        CDialog::OnDrawItem(id, item);
    }
}

LRESULT CSweeperDialog::OnMenuChar(UINT character, UINT flags, CMenu* menu) {
    if (menu != nullptr && IsMenuConverted(menu->m_hMenu)) {
        return FindMenuMnemonic(menu->m_hMenu, character, flags);
    }
    return CDialog::OnMenuChar(character, flags, menu);
}
