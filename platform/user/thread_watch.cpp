/*
 * Lets a thread run callbacks when descriptors become ready, as part of its own message loop.
 * AppendPollFds adds the watches to a poll list, the caller polls, and Run matches the answers
 * back by position; RunReady does all three without waiting. The running flag keeps a nested loop
 * off a watch whose callback is still active.
 */
#include "platform/user/thread_watch.h"

#include "platform/user/thread_watch_internal.h"
#include "platform/user/ui_thread_state.h"

#include <algorithm>

UINT_PTR ThreadWatchList::Add(int fd, ThreadWatchEvents events, ThreadWatchReady ready) {
    auto watch = std::make_shared<ThreadWatch>();
    // Ids start at 1, so 0 stays free as AddThreadWatch's answer for a negative descriptor.
    watch->id = m_next++;
    watch->fd = fd;
    watch->events = std::move(events);
    watch->ready = std::move(ready);
    m_watches.push_back(watch);
    return watch->id;
}

void ThreadWatchList::Remove(UINT_PTR id) {
    auto found = std::find_if(m_watches.begin(), m_watches.end(),
                              [id](const auto& watch) { return watch->id == id; });
    if (found != m_watches.end()) {
        // A watch removed from inside its own callback stays alive until the callback returns.
        (*found)->removed = true;
        m_watches.erase(found);
    }
}

void ThreadWatchList::AppendPollFds(std::vector<pollfd>& fds, std::size_t& first) {
    first = fds.size();
    m_polled.clear();
    for (const auto& watch : m_watches) {
        // m_polled takes exactly the watches put in fds, in the same order: with first 2, fds[3]
        // belongs to m_polled[1].
        if (!watch->running) {
            short events = watch->events ? watch->events() : POLLIN;
            fds.push_back(pollfd{watch->fd, events, 0});
            m_polled.push_back(watch);
        }
    }
}

void ThreadWatchList::Run(const std::vector<pollfd>& fds, std::size_t first) {
    // The callbacks may add or remove watches, so the polled list is taken first.
    std::vector<std::shared_ptr<ThreadWatch>> polled;
    polled.swap(m_polled);
    for (std::size_t i = 0; i < polled.size() && first + i < fds.size(); ++i) {
        const std::shared_ptr<ThreadWatch>& watch = polled[i];
        // The poll answers predate the callbacks, so a watch removed by an earlier callback in
        // this round is still in the list and must be skipped.
        if (fds[first + i].revents == 0 || watch->removed || watch->running) {
            continue;
        }
        watch->running = true;
        ThreadWatchReady ready = watch->ready;
        ready();
        watch->running = false;
    }
}

bool ThreadWatchList::RunReady() {
    if (m_watches.empty()) {
        return false;
    }
    std::vector<pollfd> fds;
    std::size_t first = 0;
    AppendPollFds(fds, first);
    if (fds.empty() || poll(fds.data(), static_cast<nfds_t>(fds.size()), 0) <= 0) {
        // Run will not take the list this time, so its references are dropped here.
        m_polled.clear();
        return false;
    }
    Run(fds, first);
    return true;
}

UINT_PTR AddThreadWatch(int fd, ThreadWatchEvents events, ThreadWatchReady ready) {
    if (fd < 0) {
        return 0;
    }
    return CurrentThreadState().watches.Add(fd, std::move(events), std::move(ready));
}

void RemoveThreadWatch(UINT_PTR id) {
    CurrentThreadState().watches.Remove(id);
}
