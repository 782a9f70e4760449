#pragma once

// What the icon's tests need around it on the bus: connections of their own, a loop that
// drives all of them from the test's thread, a text form of messages to compare, and a small
// org.kde.StatusNotifierWatcher like the one a panel runs.

#include "platform/shell/sni/session_bus.h"

#include <atomic>
#include <dbus/dbus.h>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct MessageRelease {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using MessagePtr = std::unique_ptr<DBusMessage, MessageRelease>;

// The arguments of a message as text: strings quoted, object paths after '@', variants in
// <>, structs in (), arrays in [], dictionaries in {}, byte arrays as '#' and hex. An error
// reply reads "error NAME".
std::string Describe(DBusMessage* message);

// A connection of the test's own, opened the way the icon opens its own.
class CTestPeer {
public:
    CTestPeer();
    ~CTestPeer();
    CTestPeer(const CTestPeer&) = delete;
    CTestPeer& operator=(const CTestPeer&) = delete;
    DBusConnection* Connection() const { return m_bus ? m_bus->Connection() : nullptr; }
    bool IsOpen() const { return m_bus != nullptr; }
    void Close();
    int Fd() const;
    void Dispatch();

private:
    std::unique_ptr<CSessionBus> m_bus;
};

// Polls every registered descriptor and dispatches everything until a condition holds.
class CTestLoop {
public:
    void Add(std::function<int()> fd, std::function<void()> dispatch);
    void Add(CTestPeer& peer);
    bool RunUntil(const std::function<bool()>& done, int timeoutMs = 10000);

private:
    std::vector<std::pair<std::function<int()>, std::function<void()>>> m_sources;
};

// Calls a method from peer and waits (driving the loop) for the reply.
MessagePtr Call(CTestLoop& loop, CTestPeer& peer, const std::string& destination,
                const std::string& path, const char* interfaceName, const char* method,
                const std::function<void(DBusMessageIter*)>& arguments = {});

// The arguments of com.canonical.dbusmenu's GetLayout: the parent id, the depth and the
// property names asked for.
std::function<void(DBusMessageIter*)> LayoutArguments(dbus_int32_t parent, dbus_int32_t depth,
                                                      std::vector<const char*> names);
// The arguments of its Event: the item id and the event's name, with empty data and time.
std::function<void(DBusMessageIter*)> EventArguments(dbus_int32_t id, const char* eventId);

// Records the signals a peer receives (member names with their arguments described).
class CSignalRecorder {
public:
    explicit CSignalRecorder(CTestPeer& peer);
    ~CSignalRecorder();
    const std::vector<std::string>& Signals() const { return m_signals; }

private:
    static DBusHandlerResult OnMessage(DBusConnection*, DBusMessage* message, void* self);
    CTestPeer& m_peer;
    std::vector<std::string> m_signals;
};

// The panel's side: takes the watcher's name and remembers who registered what. It can play
// what real watchers do now and then: have no host registered (a watcher some other program
// started), or refuse registrations for a while (a restarted one that owns its name before its
// object is there). Run on a thread of its own (Start(true)), it answers while the test's own
// thread is blocked in a call, as a panel in another process does; everything it keeps is
// then read under its lock.
class CTestWatcher {
public:
    struct Registration {
        std::string service;
        std::string sender;
    };
    ~CTestWatcher() { Stop(); }
    bool Start(bool ownThread = false);
    void Stop();
    int Fd() const { return m_thread.joinable() || !m_peer ? -1 : m_peer->Fd(); }
    void Dispatch() {
        if (m_peer && !m_thread.joinable()) {
            m_peer->Dispatch();
        }
    }
    std::vector<Registration> Registrations() const;
    // Whether a host is registered with the watcher; a change is signalled as a real
    // watcher signals it, unless `announce` is false (some drop a vanished host silently).
    void SetHostRegistered(bool registered, bool announce = true);
    // The next `count` registrations are answered with org.freedesktop.DBus.Error.UnknownObject.
    void RefuseRegistrations(int count);
    int Refused() const;

private:
    static DBusHandlerResult OnMessage(DBusConnection*, DBusMessage* message, void* self);
    DBusHandlerResult Handle(DBusConnection* connection, DBusMessage* message);
    void Serve();
    std::unique_ptr<CTestPeer> m_peer;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    mutable std::recursive_mutex m_lock;
    std::vector<Registration> m_registrations;
    bool m_hostRegistered = true;
    int m_toRefuse = 0;
    int m_refused = 0;
};
