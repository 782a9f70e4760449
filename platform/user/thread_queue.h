#pragma once

// A thread's message queue. The posted messages, the sent messages waiting for the thread,
// the quit request and the wake-up descriptor are shared with other threads and guarded by
// m_lock; the rest (timers, hooks, activation and focus) belongs to the owning thread alone.

#include "platform/gdi/region.h"
#include "platform/user/thread_watch_internal.h"
#include "platform/user/user_structs.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

using SteadyTime = std::chrono::steady_clock::time_point;

class ThreadQueue;

// A message sent from another thread, waiting to be run by the receiving thread.
struct SentMessage {
    std::shared_ptr<ThreadQueue> sender;
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    bool done = false; // guarded by the sender queue's lock
};

struct TimerEntry {
    HWND window;
    UINT_PTR id;
    UINT elapseMs;
    TIMERPROC procedure;
    SteadyTime due;
};

struct HookEntry {
    HHOOK handle;
    HOOKPROC procedure;
};

class ThreadQueue {
public:
    explicit ThreadQueue(DWORD threadId);
    ~ThreadQueue();
    ThreadQueue(const ThreadQueue&) = delete;
    ThreadQueue& operator=(const ThreadQueue&) = delete;

    DWORD ThreadId() const { return m_threadId; }
    int WakeFd() const { return m_wakeFd; }

    // Any thread.
    bool Post(const MSG& message);
    void PostQuit(int exitCode);
    // Queues a send and waits for its result, running the calling thread's own incoming sends
    // meanwhile. False when the receiving thread has ended.
    bool SendAndWait(const std::shared_ptr<SentMessage>& sent);
    void Wake();
    // Marks a send from this queue's thread done and wakes it.
    void CompleteSend(SentMessage& sent, LRESULT result);
    // Ends the queue when its thread ends: sends still waiting for it complete with 0.
    void Close();
    // Invalidations asked for by other threads, applied by the owner.
    void QueueInvalidate(HWND window, const RECT* rect, bool erase);

    // Owning thread only.
    bool RunSentMessages();
    bool TakePosted(MSG* message, HWND window, UINT filterMin, UINT filterMax, bool remove);
    bool TakeQuit(int* exitCode, bool remove);
    void ApplyQueuedInvalidations();
    // Waits until woken, a watched descriptor is ready (its callback then runs) or the
    // deadline passes (none: forever).
    void WaitForWork(const SteadyTime* deadline, int extraFd);

    std::vector<TimerEntry> m_timers;
    std::vector<HookEntry> m_hooks;
    ThreadWatchList m_watches;
    HWND m_activeWindow = nullptr;
    HWND m_focusWindow = nullptr;
    int m_sendDepth = 0; // sends being run that came from another thread
    MSG m_lastMessage{};

private:
    struct QueuedInvalidate {
        HWND window;
        bool whole;
        RECT rect;
        bool erase;
    };

    const DWORD m_threadId;
    const int m_wakeFd;
    std::mutex m_lock;
    std::deque<MSG> m_posted;
    std::deque<std::shared_ptr<SentMessage>> m_sent;
    std::vector<QueuedInvalidate> m_invalidations;
    bool m_quit = false;
    int m_quitCode = 0;
    bool m_dead = false;
};

// The calling thread's queue, made on first use.
ThreadQueue& CurrentQueue();
std::shared_ptr<ThreadQueue> CurrentQueueShared();
// Another thread's queue, or null when that thread has none (or has ended).
std::shared_ptr<ThreadQueue> FindQueue(DWORD threadId);
// Every live queue, for waking them all when input arrives.
std::vector<std::shared_ptr<ThreadQueue>> AllQueues();
