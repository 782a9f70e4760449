#pragma once

#include <string>

struct DBusConnection;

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

    // False when there is no session bus to reach.
    bool Open();
    bool IsOpen() const { return m_connection != nullptr; }
    DBusConnection* Connection() const { return m_connection; }
    std::string UniqueName() const;

    int PollFd() const;
    short PollEvents() const;
    // Reads and writes what the socket allows without waiting, then runs the handlers of every
    // message that has arrived.
    void Dispatch();
    // Waits at most timeoutMs for the socket, then dispatches; for callers without a loop.
    void WaitAndDispatch(int timeoutMs);

private:
    DBusConnection* m_connection = nullptr;
};
