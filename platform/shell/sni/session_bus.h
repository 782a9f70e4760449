#pragma once

#include <string>

struct DBusConnection;
struct DBusError;

// A private connection to the session bus, driven by its owner's loop rather than a thread of
// its own: the owner polls PollFd() for PollEvents() (or simply for input, with a wake-up now
// and then) and calls Dispatch() when it is ready; Dispatch never blocks. Every handler and
// callback therefore runs on the owner's thread, inside Dispatch. A private connection keeps
// our names and handlers apart from any other user of libdbus in the process.
class CSessionBus {
public:
    CSessionBus() = default;
    ~CSessionBus();
    CSessionBus(const CSessionBus&) = delete;
    CSessionBus& operator=(const CSessionBus&) = delete;

    // False when there is no session bus to reach (DBUS_SESSION_BUS_ADDRESS, else
    // $XDG_RUNTIME_DIR/bus); says why on stderr.
    bool Open();
    bool IsOpen() const { return m_connection != nullptr; }
    DBusConnection* Connection() const { return m_connection; }
    const std::string& UniqueName() const { return m_uniqueName; }
    // How long the few calls that wait for the bus (greeting it, taking a name) may take.
    static constexpr int kCallTimeoutMs = 5000;

    int PollFd() const;
    short PollEvents() const;
    // Reads and writes what the socket allows without waiting, then runs the handlers of every
    // message that has arrived; nothing read is left waiting for a later call.
    void Dispatch();
    // Waits at most timeoutMs for the socket, then dispatches; for callers without a loop.
    void WaitAndDispatch(int timeoutMs);

private:
    bool SayHello(DBusError& error);

    DBusConnection* m_connection = nullptr;
    std::string m_uniqueName;
};
