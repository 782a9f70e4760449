/*
 * Gives each thread a queue that other threads fill and wake through an eventfd, and a registry to
 * find it by thread id. Work is stored under m_lock, then Wake is called, and the owner takes it
 * out. A cross-thread send has two sides: it waits in the receiver's queue, and CompleteSend on
 * the sender's queue hands the result back.
 */
#include "platform/user/thread_queue.h"

#include "platform/base/threads.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// Weak pointers, so the registry keeps no queue alive: the thread's holder does, and so does a
// SentMessage through its sender, which keeps the eventfd open for the answer.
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
            // Another thread may still hold the queue from FindQueue; once closed, it refuses Post
            // and QueueSend.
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
    // Woken after the message is stored and the lock released, so the thread finds the work and
    // need not wait for the lock.
    Wake();
    return true;
}

void ThreadQueue::PostQuit(int exitCode) {
    {
        std::lock_guard guard(m_lock);
        // Quit is a flag, not a queued message: two calls before it is taken give one quit, with
        // the later code.
        m_quit = true;
        m_quitCode = exitCode;
    }
    Wake();
}

bool ThreadQueue::QueueSend(std::shared_ptr<SentMessage> sent) {
    {
        std::lock_guard guard(m_lock);
        if (m_dead) {
            return false;
        }
        m_sent.push_back(std::move(sent));
    }
    Wake();
    return true;
}

// Runs on the receiving thread but locks the sender's queue, the same lock IsAnswered takes, so
// result and done are seen together.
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
    // Answered with m_lock released, because CompleteSend locks the sender's queue: two closing
    // threads with sends for each other could otherwise wait on each other's lock.
    for (auto& sent : orphans) {
        sent->sender->CompleteSend(*sent, 0);
    }
}

void ThreadQueue::QueueInvalidate(HWND window, const RECT* rect, bool erase) {
    {
        std::lock_guard guard(m_lock);
        m_invalidations.push_back(
            PendingInvalidate{window, rect == nullptr, rect ? *rect : RECT{}, erase});
    }
    Wake();
}

std::shared_ptr<SentMessage> ThreadQueue::TakeSent() {
    std::lock_guard guard(m_lock);
    if (m_sent.empty()) {
        return nullptr;
    }
    std::shared_ptr<SentMessage> sent = std::move(m_sent.front());
    m_sent.pop_front();
    return sent;
}

bool ThreadQueue::IsAnswered(const SentMessage& sent) {
    std::lock_guard guard(m_lock);
    return sent.done;
}

std::vector<PendingInvalidate> ThreadQueue::TakeInvalidations() {
    std::vector<PendingInvalidate> pending;
    std::lock_guard guard(m_lock);
    pending.swap(m_invalidations);
    return pending;
}

// Takes the oldest match, past messages that do not match: with 5, 12, 15 posted and a range of 10
// to 20 it gives 12 and leaves 5 at the front.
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

// One read clears the whole count, so three wake-ups may end just one wait and the loop must drain
// the queue, not take one item per wake.
void ThreadQueue::ClearWake() {
    std::uint64_t value = 0;
    // Nothing to read means no wake-up was pending; either way the counter is now 0.
    [[maybe_unused]] ssize_t got = read(m_wakeFd, &value, sizeof value);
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
