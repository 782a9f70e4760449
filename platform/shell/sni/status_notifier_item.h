#pragma once

#include "platform/shell/sni/dbus_menu_exporter.h"
#include "platform/shell/sni/session_bus.h"
#include "platform/shell/sni/sni_types.h"
#include "platform/shell/sni/watcher_registration.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One notification-area icon as a StatusNotifierItem on the session bus, with its popup
// exported beside it as a com.canonical.dbusmenu object, for desktops whose panel hosts icons
// that way (KDE, GNOME with the AppIndicator extension, XFCE, Cinnamon, MATE, LXQt, Waybar).
//
// The item has its own bus connection and no thread: its owner polls PollFd() for PollEvents()
// in its message loop and calls Dispatch() whenever the descriptor is ready (and once after
// Start). All callbacks run inside Dispatch, on the owner's thread; they should post what they
// have to do rather than run modal loops, and must not destroy the item. The object as a whole
// belongs to one thread.
//
// While the item lives it is exported; it is registered with the watcher whenever one exists,
// including a watcher that starts after the item or restarts (IsRegistered tells), and
// IsShown tells whether a host sees it as well (a watcher may have none).
class CStatusNotifierItem {
public:
    CStatusNotifierItem(SniItemData data, SniCallbacks callbacks);
    ~CStatusNotifierItem();
    CStatusNotifierItem(const CStatusNotifierItem&) = delete;
    CStatusNotifierItem& operator=(const CStatusNotifierItem&) = delete;

    // Connects, takes a bus name of its own, exports the item and its menu, and registers
    // with the watcher if there is one. False when there is no session bus.
    bool Start();
    bool IsRegistered() const { return m_registration && m_registration->IsRegistered(); }
    bool WatcherPresent() const { return m_registration && m_registration->WatcherPresent(); }
    bool IsShown() const { return m_registration && m_registration->IsShown(); }
    // Runs, inside Dispatch, whenever IsShown changes.
    void SetShownCallback(std::function<void()> onChange) { m_onShown = std::move(onChange); }
    // Runs right before each registration with a watcher (inside Start or Dispatch): the
    // moment to bring the menu up to date, since hosts read it first thing.
    void SetRegisteringCallback(std::function<void()> before) {
        m_onRegistering = std::move(before);
    }
    // An item whose owner shows no popup of its own advertises no menu, so that hosts ask it
    // with ContextMenu instead of opening an empty one. Read by hosts as the item registers.
    void SetMenuAdvertised(bool advertised) { m_menuAdvertised = advertised; }
    // For a caller without a loop of its own: dispatches until the watcher has taken the item
    // or timeoutMs has passed.
    bool WaitForRegistration(int timeoutMs);
    // Dispatches until every call to the watcher has its answer, at most timeoutMs.
    bool WaitUntilSettled(int timeoutMs);
    // How soon Dispatch has work without the descriptor being ready (a registration to try
    // again), in milliseconds; -1 when it has none.
    int NextTimeoutMs() const { return m_registration ? m_registration->RetryInMs() : -1; }
    const std::string& BusName() const { return m_busName; }
    static constexpr const char* kObjectPath = "/StatusNotifierItem";

    int PollFd() const { return m_bus.PollFd(); }
    short PollEvents() const { return m_bus.PollEvents(); }
    void Dispatch();

    // Changes tell the host through the item's signals.
    void SetTitle(const std::string& title);
    void SetToolTip(const std::string& title, const std::string& text);
    void SetStatus(SniStatus status);
    void SetIcons(std::vector<SniPixmap> icons);
    void SetMenu(const std::vector<SniMenuItem>& entries);

private:
    static DBusHandlerResult OnMessage(DBusConnection* connection, DBusMessage* message,
                                       void* self);
    DBusHandlerResult Handle(DBusMessage* message);
    void AppendProperty(DBusMessageIter* iter, const std::string& name) const;
    void AppendToolTip(DBusMessageIter* iter) const;
    void Emit(const char* signal, const char* argument = nullptr);
    bool TakeBusName();
    bool WaitFor(const std::function<bool()>& done, int timeoutMs);

    CSessionBus m_bus; // first in, last out: everything below uses its connection
    SniItemData m_data;
    SniCallbacks m_callbacks;
    CDBusMenuExporter m_menu;
    std::unique_ptr<CWatcherRegistration> m_registration;
    std::string m_busName;
    std::function<void()> m_onShown;
    std::function<void()> m_onRegistering;
    bool m_menuAdvertised = true;
};
