/*
 * Sleeps in one poll over the queue's eventfd, the optional extra descriptor and the thread's
 * watches, then runs the watches that are ready. It returns no reason, so the caller must look
 * again at its queue and deadline.
 */
#include "platform/user/thread_wait.h"

#include "platform/user/thread_queue.h"
#include "platform/user/ui_thread_state.h"

#include <algorithm>
#include <poll.h>
#include <vector>

namespace {

int TimeoutMs(const SteadyTime* deadline) {
    if (deadline == nullptr) {
        return -1;
    }
    // 12.4 ms left is cut to 12 and waits 13. The cap of 1 << 30 ms is about 12 days, so a longer
    // wait returns early.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    *deadline - std::chrono::steady_clock::now())
                    .count();
    // One millisecond more, so the deadline has passed when poll returns.
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left + 1, 1 << 30));
}

} // namespace

void WaitForWork(const SteadyTime* deadline, int extraFd) {
    ThreadQueue& queue = CurrentQueue();
    ThreadWatchList& watches = CurrentThreadState().watches;
    std::vector<pollfd> fds = {{queue.WakeFd(), POLLIN, 0}};
    if (extraFd >= 0) {
        fds.push_back({extraFd, POLLIN, 0});
    }
    std::size_t firstWatch = 0;
    watches.AppendPollFds(fds, firstWatch);
    int ready = poll(fds.data(), static_cast<nfds_t>(fds.size()), TimeoutMs(deadline));
    if (ready > 0 && (fds[0].revents & POLLIN)) {
        // Cleared before the caller looks at the queue, so work queued afterwards leaves the
        // descriptor readable for the next wait.
        queue.ClearWake();
    }
    if (ready > 0) {
        watches.Run(fds, firstWatch);
    }
}
