/*
 * Turns a bus connection into a monitor and records the method calls it sees until destruction.
 * The constructor does the handshake on the caller's thread, then hands the connection to a thread
 * that polls and dispatches, which brings messages to OnMessage. That thread and the readers share
 * the list of calls under m_lock.
 */
#include "bus_monitor.h"

#include <algorithm>
#include <poll.h>

CBusMonitor::CBusMonitor() {
    if (!m_peer.IsOpen()) {
        return;
    }
    // Installed before the request, so that calls arriving right after the switch are recorded
    // too.
    dbus_connection_add_filter(m_peer.Connection(), &CBusMonitor::OnMessage, this, nullptr);
    DBusMessage* call =
        dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                     "org.freedesktop.DBus.Monitoring", "BecomeMonitor");
    const char* rules[] = {"type='method_call',interface='com.canonical.dbusmenu'",
                           "type='method_call',interface='org.kde.StatusNotifierItem'",
                           "type='method_call',interface='org.kde.StatusNotifierWatcher'"};
    const char** first = rules;
    dbus_uint32_t flags = 0;
    dbus_message_append_args(call, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING, &first, 3, DBUS_TYPE_UINT32,
                             &flags, DBUS_TYPE_INVALID);
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(m_peer.Connection(), call, 5000, &error);
    dbus_message_unref(call);
    dbus_error_free(&error);
    // A refusal or five seconds without a reply leaves m_monitoring false and no thread to join.
    if (reply == nullptr) {
        return;
    }
    dbus_message_unref(reply);
    m_monitoring = true;
    m_thread = std::thread([this] { Serve(); });
}

CBusMonitor::~CBusMonitor() {
    // The thread must have ended before the filter goes and the members it uses are destroyed.
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
    if (m_peer.IsOpen()) {
        dbus_connection_remove_filter(m_peer.Connection(), &CBusMonitor::OnMessage, this);
    }
}

void CBusMonitor::Serve() {
    while (!m_stop) {
        pollfd entry{m_peer.Fd(), POLLIN, 0};
        // The timeout lets the loop notice m_stop within about 20 ms on a silent bus.
        poll(&entry, 1, 20);
        m_peer.Dispatch();
    }
}

DBusHandlerResult CBusMonitor::OnMessage(DBusConnection*, DBusMessage* message, void* self) {
    auto* monitor = static_cast<CBusMonitor*>(self);
    if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_METHOD_CALL) {
        const char* member = dbus_message_get_member(message);
        const char* destination = dbus_message_get_destination(message);
        std::lock_guard guard(monitor->m_lock);
        monitor->m_calls.push_back(
            {member != nullptr ? member : "", destination != nullptr ? destination : ""});
    }
    // Handled, because libdbus would otherwise answer an unclaimed method call with an error, and
    // a monitor may not send.
    return DBUS_HANDLER_RESULT_HANDLED;
}

std::vector<CBusMonitor::Call> CBusMonitor::Calls() const {
    std::lock_guard guard(m_lock);
    return m_calls;
}

int CBusMonitor::Count(const std::string& member) const {
    std::lock_guard guard(m_lock);
    return static_cast<int>(std::count_if(m_calls.begin(), m_calls.end(),
                                          [&](const Call& call) { return call.member == member; }));
}

// A call already sent but not yet dispatched can still be added after this.
void CBusMonitor::Clear() {
    std::lock_guard guard(m_lock);
    m_calls.clear();
}
