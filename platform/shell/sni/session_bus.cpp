#include "platform/shell/sni/session_bus.h"

#include <cstdio>
#include <cstdlib>
#include <dbus/dbus.h>
#include <poll.h>
#include <unistd.h>

CSessionBus::~CSessionBus() {
    if (m_connection != nullptr) {
        dbus_connection_close(m_connection);
        dbus_connection_unref(m_connection);
    }
}

namespace {

// The session bus's address as the desktop publishes it: the environment, else the usual
// socket in the runtime folder. No bus is ever started on our behalf.
std::string SessionBusAddress() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && address[0] != '\0') {
        return address;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        std::string socket = std::string(runtime) + "/bus";
        if (access(socket.c_str(), R_OK | W_OK) == 0) {
            return "unix:path=" + socket;
        }
    }
    return {};
}

} // namespace

// The connection is opened and greeted by hand rather than through libdbus's bus helpers:
// those keep process-wide bookkeeping under global locks that they take in the opposite
// order when the connection closes, which thread checkers rightly flag.
bool CSessionBus::Open() {
    if (m_connection != nullptr) {
        return true;
    }
    std::string address = SessionBusAddress();
    if (address.empty()) {
        // No desktop bus is a setting like any other, not a fault worth a word.
        return false;
    }
    DBusError error;
    dbus_error_init(&error);
    m_connection = dbus_connection_open_private(address.c_str(), &error);
    if (m_connection != nullptr && !SayHello(error)) {
        dbus_connection_close(m_connection);
        dbus_connection_unref(m_connection);
        m_connection = nullptr;
    }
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

bool CSessionBus::SayHello(DBusError& error) {
    DBusMessage* hello = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                      DBUS_INTERFACE_DBUS, "Hello");
    if (hello == nullptr) {
        return false;
    }
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(m_connection, hello, kCallTimeoutMs, &error);
    dbus_message_unref(hello);
    if (reply == nullptr) {
        return false;
    }
    const char* name = nullptr;
    if (dbus_message_get_args(reply, &error, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID)) {
        m_uniqueName = name;
    }
    dbus_message_unref(reply);
    return !m_uniqueName.empty();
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
    // Replies and signals the handlers queued go out at the end rather than at the next
    // wake-up. That last read-write reads as well: what it brings in has left the socket, so
    // the loop's poll would not wake for it, and it is dispatched here before returning.
    do {
        dbus_connection_read_write(m_connection, 0);
        while (dbus_connection_dispatch(m_connection) == DBUS_DISPATCH_DATA_REMAINS) {
        }
        dbus_connection_read_write(m_connection, 0);
    } while (dbus_connection_get_dispatch_status(m_connection) == DBUS_DISPATCH_DATA_REMAINS);
}

void CSessionBus::WaitAndDispatch(int timeoutMs) {
    pollfd entry{PollFd(), PollEvents(), 0};
    if (entry.fd >= 0 &&
        dbus_connection_get_dispatch_status(m_connection) == DBUS_DISPATCH_COMPLETE) {
        poll(&entry, 1, timeoutMs);
    }
    Dispatch();
}
