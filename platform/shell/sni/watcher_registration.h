#pragma once

#include <dbus/dbus.h>
#include <string>

// Keeps an icon registered with the desktop's org.kde.StatusNotifierWatcher: registers when
// the watcher is there at start, and again each time a watcher takes the name (a panel that
// starts after the program, or one that restarts), as seen from NameOwnerChanged. The icon
// stays exported in between, so a host that appears finds it whole.
class CWatcherRegistration {
public:
    explicit CWatcherRegistration(std::string service) : m_service(std::move(service)) {}
    ~CWatcherRegistration();
    CWatcherRegistration(const CWatcherRegistration&) = delete;
    CWatcherRegistration& operator=(const CWatcherRegistration&) = delete;

    bool Start(DBusConnection* connection);
    bool IsRegistered() const { return m_registered; }
    bool WatcherPresent() const { return m_present; }

private:
    static DBusHandlerResult OnSignal(DBusConnection* connection, DBusMessage* message, void* self);
    static void OnReply(DBusPendingCall* call, void* self);
    void Register();
    void DropPending();

    std::string m_service;
    DBusConnection* m_connection = nullptr;
    DBusPendingCall* m_pending = nullptr;
    bool m_filterAdded = false;
    bool m_present = false;
    bool m_registered = false;
};
