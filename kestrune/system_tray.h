#pragma once

// The program's icon in the notification area. It receives the icon's mouse messages and turns
// a right click into the tray popup (menu resource of the icon's id, its first popup) and a
// double-click into the popup's default command, both for the application's main window. It
// owns a small hidden window that receives the icon's messages when no owner window is given.

#include "platform/afx/cwnd.h"
#include "platform/shell/notify_icon.h"

class CSystemTray : public CWnd {
    DECLARE_DYNAMIC(CSystemTray)
public:
    CSystemTray();
    ~CSystemTray() override;

    // Adds the icon: callbackMessage comes back to the owner's window (the hidden window when
    // owner is null or has none), tip is cut to 63 characters, id is also the popup menu's
    // resource id. True when the notification area took the icon.
    BOOL Create(CWnd* owner, UINT callbackMessage, LPCSTR tip, HICON icon, UINT id);
    // Takes the icon out of the notification area if it is there.
    void RemoveIcon();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // 1 when the message was for this icon, else 0. event's low word is the mouse message.
    virtual LRESULT OnTrayNotification(WPARAM id, LPARAM event);

protected:
    BOOL m_enabled = FALSE;
    NOTIFYICONDATAA m_notifyData{};
    UINT m_defaultItem = 0;
    BOOL m_defaultItemByPosition = TRUE;

private:
    LRESULT OpenPopup(HWND target);
    LRESULT RunDefaultItem(HWND target);
};
