#pragma once

#include "platform/shell/tray_icon_state.h"
#include "platform/user/tray_mouse.h"

#include <functional>
#include <memory>
#include <vector>

class CStatusNotifierItem;

// An icon offered as a StatusNotifierItem, driven by the message loop of the thread that made
// it (which owns the owner window too). What the host asks becomes what the owner would see on
// the original system:
// - Activate: the messages of a double-click; SecondaryActivate: a middle click;
// - ContextMenu(x, y): a right click; the popup the owner tracks in answer is shown by the
//   layer as usual and also exported, so the host's own copy of the menu stays the same;
// - the exported menu: learnt before the item registers, by giving the owner a right click
//   inside a probe scope (platform/user/probe_scope.h) that takes the popup it tracks off the
//   screen, and learnt again the same way when the host is about to show it (AboutToShow) and
//   after each command chosen from it. An owner that tracks no popup then advertises no menu,
//   so hosts send ContextMenu. An entry chosen in the host's copy comes back as WM_COMMAND to
//   the window that tracked the popup.
//
// The item is exported as long as the host object lives, whether or not anything shows it;
// OnBus says whether a host does (a watcher that has a host registered took the item), and the
// placement callback runs, from the owner's loop, whenever that changes.
class CSniTrayHost {
public:
    CSniTrayHost(TrayIconState state, std::function<void()> onPlacement);
    ~CSniTrayHost();
    CSniTrayHost(const CSniTrayHost&) = delete;
    CSniTrayHost& operator=(const CSniTrayHost&) = delete;

    // False when there is no session bus or the owner belongs to another thread: the icon
    // then goes to the display alone. Waits briefly for a watcher there to answer, so that an
    // icon a host will show is not put on the display first.
    bool Start();
    bool OnBus() const;
    void Update(const TrayIconState& state);
    const CStatusNotifierItem* Item() const { return m_item.get(); }
    // How long Start waits for the watcher's answers at most.
    static constexpr int kSettleMs = 500;

private:
    static LRESULT HelperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Post(const std::vector<TrayMouseMessage>& messages) const;
    void Send(const std::vector<TrayMouseMessage>& messages) const;
    void RightClick(bool showPopup);
    bool LearnMenu();
    void Dispatch();
    void ArmRetry();

    TrayIconState m_state;
    std::function<void()> m_onPlacement;
    std::unique_ptr<CStatusNotifierItem> m_item;
    UINT_PTR m_watch = 0;
    HWND m_helper = nullptr;
    HWND m_commandTarget = nullptr;
    bool m_hasMenu = false;
    bool m_popupSeen = false;
};
