#include "platform/shell/sni/session_bus.h"

#include <cstdio>
#include <dbus/dbus.h>
#include <poll.h>

CSessionBus::~CSessionBus() {
    if (m_connection != nullptr) {
        dbus_connection_close(m_connection);
        dbus_connection_unref(m_connection);
    }
}

bool CSessionBus::Open() {
    if (m_connection != nullptr) {
        return true;
    }
    DBusError error;
    dbus_error_init(&error);
    m_connection = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    if (m_connection == nullptr) {
        std::fprintf(stderr, "veltrane: no session bus for the notification area: %s\n",
                     error.message != nullptr ? error.message : "unknown error");
        dbus_error_free(&error);
        return false;
    }
    // Losing the bus must not end the program; the icon just goes away.
    dbus_connection_set_exit_on_disconnect(m_connection, FALSE);
    return true;
}

std::string CSessionBus::UniqueName() const {
    const char* name = m_connection != nullptr ? dbus_bus_get_unique_name(m_connection) : nullptr;
    return name != nullptr ? name : "";
}

int CSessionBus::PollFd() const {
    int fd = -1;
    if (m_connection == nullptr || !dbus_connection_get_unix_fd(m_connection, &fd)) {
        return -1;
    }
    return fd;
}

short CSessionBus::PollEvents() const {
    if (m_connection == nullptr) {
        return 0;
    }
    return static_cast<short>(POLLIN |
                              (dbus_connection_has_messages_to_send(m_connection) ? POLLOUT : 0));
}

void CSessionBus::Dispatch() {
    if (m_connection == nullptr) {
        return;
    }
    dbus_connection_read_write(m_connection, 0);
    while (dbus_connection_dispatch(m_connection) == DBUS_DISPATCH_DATA_REMAINS) {
    }
    // Replies and signals the handlers queued go out now rather than at the next wake-up.
    dbus_connection_read_write(m_connection, 0);
}

void CSessionBus::WaitAndDispatch(int timeoutMs) {
    pollfd entry{PollFd(), PollEvents(), 0};
    if (entry.fd >= 0 &&
        dbus_connection_get_dispatch_status(m_connection) == DBUS_DISPATCH_COMPLETE) {
        poll(&entry, 1, timeoutMs);
    }
    Dispatch();
}
