#pragma once

// Every method call on the session bus to the notification-area interfaces, seen from a
// monitor connection (org.freedesktop.DBus.Monitoring) served by a thread of its own: what a
// real host asked of a program's item, in order.

#include "bus_test_support.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CBusMonitor {
public:
    struct Call {
        std::string member;
        std::string destination;
    };

    CBusMonitor();
    ~CBusMonitor();
    CBusMonitor(const CBusMonitor&) = delete;
    CBusMonitor& operator=(const CBusMonitor&) = delete;

    bool IsMonitoring() const { return m_monitoring; }
    std::vector<Call> Calls() const;
    // How many calls of this method have been seen.
    int Count(const std::string& member) const;
    void Clear();

private:
    static DBusHandlerResult OnMessage(DBusConnection*, DBusMessage* message, void* self);
    void Serve();

    CTestPeer m_peer;
    bool m_monitoring = false;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    std::vector<Call> m_calls;
    std::thread m_thread;
};
