#pragma once

#include "platform/shell/tray_icon_state.h"
#include "platform/user/tray_mouse.h"

#include <memory>
#include <vector>

class CStatusNotifierItem;

// An icon hosted as a StatusNotifierItem, driven by the message loop of the thread that made
// it (which owns the owner window too). What the host asks becomes what the owner would see on
// the original system:
// - Activate: the messages of a double-click; SecondaryActivate: a middle click;
// - ContextMenu(x, y): a right click; the popup the owner tracks in answer is shown by the
//   layer as usual and also exported, so the host's own copy of the menu stays the same;
// - AboutToShow of the exported menu (hosts that draw the popup themselves, GNOME's among
//   them): the owner is given the right click there and then, and the popup it tracks is
//   exported instead of shown. An entry chosen in the host's copy comes back as WM_COMMAND to
//   the window that tracked the popup.
class CSniTrayHost {
public:
    explicit CSniTrayHost(TrayIconState state);
    ~CSniTrayHost();
    CSniTrayHost(const CSniTrayHost&) = delete;
    CSniTrayHost& operator=(const CSniTrayHost&) = delete;

    // False when there is no session bus, no watcher on it, or the owner belongs to another
    // thread: the icon then goes to the display.
    bool Start();
    void Update(const TrayIconState& state);
    const CStatusNotifierItem* Item() const { return m_item.get(); }

private:
    static LRESULT HelperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Post(const std::vector<TrayMouseMessage>& messages) const;
    void Send(const std::vector<TrayMouseMessage>& messages) const;
    void RightClick(bool showPopup);
    void Dispatch();

    TrayIconState m_state;
    std::unique_ptr<CStatusNotifierItem> m_item;
    UINT_PTR m_watch = 0;
    HWND m_helper = nullptr;
    HWND m_commandTarget = nullptr;
};
