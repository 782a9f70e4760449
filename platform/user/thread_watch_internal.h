#pragma once

// The message loop's side of the watched descriptors (thread_watch.h): owning thread only.

#include "platform/user/thread_watch.h"

#include <memory>
#include <poll.h>
#include <vector>

struct ThreadWatch {
    UINT_PTR id;
    int fd;
    ThreadWatchEvents events;
    ThreadWatchReady ready;
    bool running = false;
    bool removed = false;
};

class ThreadWatchList {
public:
    UINT_PTR Add(int fd, ThreadWatchEvents events, ThreadWatchReady ready);
    void Remove(UINT_PTR id);
    bool Empty() const { return m_watches.empty(); }
    // The descriptors to poll, after those already in fds; Run takes the answers back.
    void AppendPollFds(std::vector<pollfd>& fds, std::size_t& first);
    void Run(const std::vector<pollfd>& fds, std::size_t first);
    // Polls without waiting and runs every ready watch; true when one ran.
    bool RunReady();

private:
    std::vector<std::shared_ptr<ThreadWatch>> m_watches;
    std::vector<std::shared_ptr<ThreadWatch>> m_polled; // in the order of the last poll list
    UINT_PTR m_next = 1;
};
