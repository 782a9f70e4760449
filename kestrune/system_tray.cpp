/*
 * Keeps one icon in the notification area and turns its mouse messages into menu commands for the
 * application's main window. Create fills m_notifyData, which afterwards identifies the icon for
 * removal, the callback message in WindowProc and the menu to load. WindowProc sees the callback
 * only when the hidden window is the icon's target; an owner window given to Create gets the
 * message itself and has to pass it to OnTrayNotification.
 */
#include "kestrune/system_tray.h"

#include "platform/afx/afx_resource_handle.h"
#include "platform/afx/afx_wnd_class.h"
#include "platform/afx/cwinapp.h"
#include "platform/base/version_info.h"
#include "platform/menu/menu_api.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CSystemTray, CWnd)

namespace {

constexpr std::size_t kMaxTip = 63;

// The first popup of the menu resource with the icon's id, freed with the menu at the end.
class CTrayPopup {
public:
    // The menu is loaded afresh for each use, so changes made to it, such as the default item,
    // last for that use only.
    explicit CTrayPopup(UINT id)
        : m_menu(LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id))) {}
    ~CTrayPopup() {
        if (m_menu != nullptr) {
            DestroyMenu(m_menu);
        }
    }
    // A copy would destroy the same menu a second time.
    CTrayPopup(const CTrayPopup&) = delete;
    CTrayPopup& operator=(const CTrayPopup&) = delete;
    // The popup belongs to the loaded menu and is valid only while this object lives.
    HMENU Popup() const { return m_menu != nullptr ? GetSubMenu(m_menu, 0) : nullptr; }

private:
    HMENU m_menu;
};

} // namespace

CSystemTray::CSystemTray() {
    std::memset(&m_notifyData, 0, sizeof m_notifyData);
}

CSystemTray::~CSystemTray() {
    // The icon goes first, because its messages may be directed at the window destroyed next.
    RemoveIcon();
    DestroyWindow();
}

BOOL CSystemTray::Create(CWnd* owner, UINT callbackMessage, LPCSTR tip, HICON icon, UINT id) {
    // The notification area came with major version 4 of the original system.
    if (LOBYTE(LOWORD(GetVersion())) < 4) {
        m_enabled = FALSE;
        return FALSE;
    }
    CWnd::CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);

    // With this size the shell reads only the structure's original fields, whose tip holds 64
    // characters.
    m_notifyData.cbSize = NOTIFYICONDATAA_V1_SIZE;
    m_notifyData.hWnd =
        owner != nullptr && owner->GetSafeHwnd() != nullptr ? owner->GetSafeHwnd() : m_hWnd;
    m_notifyData.uID = id;
    m_notifyData.hIcon = icon;
    m_notifyData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    m_notifyData.uCallbackMessage = callbackMessage;
    std::memset(m_notifyData.szTip, 0, sizeof m_notifyData.szTip);
    if (tip != nullptr) {
        // strncpy writes no terminator when the tip has 63 characters or more; the zero fill above
        // supplies it.
        std::strncpy(m_notifyData.szTip, tip, kMaxTip);
    }

    m_enabled = Shell_NotifyIconA(NIM_ADD, &m_notifyData);
    return m_enabled;
}

void CSystemTray::RemoveIcon() {
    if (!m_enabled) {
        return;
    }
    // The window and the id are enough to find the icon for deletion, so no other field is marked
    // valid.
    m_notifyData.uFlags = 0;
    Shell_NotifyIconA(NIM_DELETE, &m_notifyData);
    m_enabled = FALSE;
}

LRESULT CSystemTray::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == m_notifyData.uCallbackMessage) {
        return OnTrayNotification(wParam, lParam);
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CSystemTray::OnTrayNotification(WPARAM id, LPARAM event) {
    if (id != m_notifyData.uID) {
        return 0;
    }
    CWnd* main = AfxGetMainWnd();
    HWND target = main != nullptr ? main->GetSafeHwnd() : nullptr;
    switch (LOWORD(static_cast<DWORD_PTR>(event))) {
    case WM_RBUTTONUP:
        return OpenPopup(target);
    case WM_LBUTTONDBLCLK:
        return RunDefaultItem(target);
    default:
        return 1;
    }
}

LRESULT CSystemTray::OpenPopup(HWND target) {
    CTrayPopup menu(m_notifyData.uID);
    HMENU popup = menu.Popup();
    if (popup == nullptr) {
        return 0;
    }
    // With the initial values, 0 by position, this marks the popup's first item.
    SetMenuDefaultItem(popup, m_defaultItem, m_defaultItemByPosition);
    POINT cursor{};
    GetCursorPos(&cursor);
    ::SetForegroundWindow(target);
    // The target is brought to the foreground first, as otherwise the popup may stay open when the
    // user clicks elsewhere. The chosen command reaches the target as WM_COMMAND.
    TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_LEFTBUTTON, cursor.x, cursor.y, 0, target, nullptr);
    // Lets the popup close properly should the target not be in the foreground.
    ::PostMessageA(target, WM_NULL, 0, 0);
    return 1;
}

// Sends the command without showing the popup. A default given by position must first be looked up
// in the menu, since WM_COMMAND carries an id.
LRESULT CSystemTray::RunDefaultItem(HWND target) {
    ::SetForegroundWindow(target);
    UINT command = m_defaultItem;
    if (m_defaultItemByPosition) {
        CTrayPopup menu(m_notifyData.uID);
        HMENU popup = menu.Popup();
        if (popup == nullptr) {
            return 0;
        }
        command = GetMenuItemID(popup, static_cast<int>(m_defaultItem));
    }
    ::SendMessageA(target, WM_COMMAND, command, 0);
    return 1;
}
