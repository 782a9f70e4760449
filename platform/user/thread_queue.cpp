#include "platform/user/thread_queue.h"

#include "platform/base/threads.h"
#include "platform/user/message_dispatch.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

struct QueueRegistry {
    std::mutex lock;
    std::map<DWORD, std::weak_ptr<ThreadQueue>> queues;
};

QueueRegistry& Registry() {
    static QueueRegistry registry;
    return registry;
}

// Closes the thread's queue when the thread ends, so that senders waiting for it go on.
struct QueueHolder {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueHolder() {
        if (queue) {
            queue->Close();
            auto& registry = Registry();
            std::lock_guard guard(registry.lock);
            registry.queues.erase(queue->ThreadId());
        }
    }
};

thread_local QueueHolder t_queue;

bool MatchesFilter(const MSG& message, HWND window, UINT filterMin, UINT filterMax) {
    if (window != nullptr && message.hwnd != window) {
        return false;
    }
    if (filterMin == 0 && filterMax == 0) {
        return true;
    }
    return message.message >= filterMin && message.message <= filterMax;
}

} // namespace

ThreadQueue::ThreadQueue(DWORD threadId)
    : m_threadId(threadId), m_wakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ThreadQueue::~ThreadQueue() {
    if (m_wakeFd >= 0) {
        close(m_wakeFd);
    }
}

void ThreadQueue::Wake() {
    std::uint64_t one = 1;
    // A full counter already means "woken"; nothing else can go wrong with an eventfd.
    [[maybe_unused]] ssize_t written = write(m_wakeFd, &one, sizeof one);
}

bool ThreadQueue::Post(const MSG& message) {
    {
        std::lock_guard guard(m_lock);
        if (m_dead) {
            return false;
        }
        m_posted.push_back(message);
    }
    Wake();
    return true;
}

void ThreadQueue::PostQuit(int exitCode) {
    {
        std::lock_guard guard(m_lock);
        m_quit = true;
        m_quitCode = exitCode;
    }
    Wake();
}

bool ThreadQueue::SendAndWait(const std::shared_ptr<SentMessage>& sent) {
    {
        std::lock_guard guard(m_lock);
        if (m_dead) {
            return false;
        }
        m_sent.push_back(sent);
    }
    Wake();
    ThreadQueue& sender = *sent->sender;
    for (;;) {
        sender.RunSentMessages();
        {
            std::lock_guard guard(sender.m_lock);
            if (sent->done) {
                return true;
            }
        }
        sender.WaitForWork(nullptr, -1);
    }
}

void ThreadQueue::CompleteSend(SentMessage& sent, LRESULT result) {
    {
        std::lock_guard guard(m_lock);
        sent.result = result;
        sent.done = true;
    }
    Wake();
}

void ThreadQueue::Close() {
    std::deque<std::shared_ptr<SentMessage>> orphans;
    {
        std::lock_guard guard(m_lock);
        m_dead = true;
        orphans.swap(m_sent);
        m_posted.clear();
    }
    for (auto& sent : orphans) {
        sent->sender->CompleteSend(*sent, 0);
    }
}

void ThreadQueue::QueueInvalidate(HWND window, const RECT* rect, bool erase) {
    {
        std::lock_guard guard(m_lock);
        m_invalidations.push_back(
            QueuedInvalidate{window, rect == nullptr, rect ? *rect : RECT{}, erase});
    }
    Wake();
}

bool ThreadQueue::RunSentMessages() {
    bool ranAny = false;
    for (;;) {
        std::shared_ptr<SentMessage> sent;
        {
            std::lock_guard guard(m_lock);
            if (m_sent.empty()) {
                return ranAny;
            }
            sent = m_sent.front();
            m_sent.pop_front();
        }
        ++m_sendDepth;
        LRESULT result =
            CallProcedureWithHooks(sent->window, sent->message, sent->wParam, sent->lParam);
        --m_sendDepth;
        sent->sender->CompleteSend(*sent, result);
        ranAny = true;
    }
}

bool ThreadQueue::TakePosted(MSG* message, HWND window, UINT filterMin, UINT filterMax,
                             bool remove) {
    std::lock_guard guard(m_lock);
    auto found = std::find_if(m_posted.begin(), m_posted.end(), [&](const MSG& candidate) {
        return MatchesFilter(candidate, window, filterMin, filterMax);
    });
    if (found == m_posted.end()) {
        return false;
    }
    *message = *found;
    if (remove) {
        m_posted.erase(found);
    }
    return true;
}

bool ThreadQueue::TakeQuit(int* exitCode, bool remove) {
    std::lock_guard guard(m_lock);
    if (!m_quit) {
        return false;
    }
    *exitCode = m_quitCode;
    if (remove) {
        m_quit = false;
    }
    return true;
}

void ThreadQueue::ApplyQueuedInvalidations() {
    std::vector<QueuedInvalidate> pending;
    {
        std::lock_guard guard(m_lock);
        pending.swap(m_invalidations);
    }
    for (const auto& item : pending) {
        InvalidateOnOwnerThread(item.window, item.whole ? nullptr : &item.rect, item.erase);
    }
}

void ThreadQueue::WaitForWork(const SteadyTime* deadline, int extraFd) {
    int timeoutMs = -1;
    if (deadline != nullptr) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        *deadline - std::chrono::steady_clock::now())
                        .count();
        timeoutMs = left <= 0 ? 0 : static_cast<int>(std::min<long long>(left + 1, 1 << 30));
    }
    std::vector<pollfd> fds = {{m_wakeFd, POLLIN, 0}};
    if (extraFd >= 0) {
        fds.push_back({extraFd, POLLIN, 0});
    }
    std::size_t firstWatch = 0;
    m_watches.AppendPollFds(fds, firstWatch);
    int ready = poll(fds.data(), static_cast<nfds_t>(fds.size()), timeoutMs);
    if (ready > 0 && (fds[0].revents & POLLIN)) {
        std::uint64_t value = 0;
        [[maybe_unused]] ssize_t got = read(m_wakeFd, &value, sizeof value);
    }
    if (ready > 0) {
        m_watches.Run(fds, firstWatch);
    }
}

ThreadQueue& CurrentQueue() {
    return *CurrentQueueShared();
}

std::shared_ptr<ThreadQueue> CurrentQueueShared() {
    if (!t_queue.queue) {
        auto queue = std::make_shared<ThreadQueue>(GetCurrentThreadId());
        auto& registry = Registry();
        std::lock_guard guard(registry.lock);
        registry.queues[queue->ThreadId()] = queue;
        t_queue.queue = std::move(queue);
    }
    return t_queue.queue;
}

std::shared_ptr<ThreadQueue> FindQueue(DWORD threadId) {
    auto& registry = Registry();
    std::lock_guard guard(registry.lock);
    auto found = registry.queues.find(threadId);
    return found == registry.queues.end() ? nullptr : found->second.lock();
}

std::vector<std::shared_ptr<ThreadQueue>> AllQueues() {
    auto& registry = Registry();
    std::lock_guard guard(registry.lock);
    std::vector<std::shared_ptr<ThreadQueue>> result;
    for (auto& [id, weak] : registry.queues) {
        if (auto queue = weak.lock()) {
            result.push_back(std::move(queue));
        }
    }
    return result;
}
