#pragma once

// A thread's message queue: what other threads hand to the thread. Posted messages, sends
// waiting for the thread, the quit request and invalidations asked for from other threads,
// all guarded by one lock, and an eventfd that wakes the thread when any of them arrives.
//
// The queue holds data only: it runs no window procedure and paints nothing. The thread's
// message loop takes each kind of work out and performs it (message_loop.cpp,
// message_send.cpp). What the thread keeps for itself alone is in its UiThreadState.

#include "platform/user/user_structs.h"

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class ThreadQueue;

// A message sent from another thread, waiting to be run by the receiving thread.
struct SentMessage {
    std::shared_ptr<ThreadQueue> sender;
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0; // guarded, like `done`, by the sender queue's lock
    bool done = false;
};

// An invalidation asked for by another thread, for the window's own thread to apply.
struct PendingInvalidate {
    HWND window;
    bool whole; // the whole client area; `rect` is unused
    RECT rect;
    bool erase;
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
    // Queues a send for this queue's thread; false when that thread has ended.
    bool QueueSend(std::shared_ptr<SentMessage> sent);
    // Marks a send that came from this queue's thread done and wakes that thread.
    void CompleteSend(SentMessage& sent, LRESULT result);
    void QueueInvalidate(HWND window, const RECT* rect, bool erase);
    void Wake();
    // Ends the queue when its thread ends: sends still waiting for it complete with 0, and
    // nothing more is taken.
    void Close();

    // Owning thread only.
    std::shared_ptr<SentMessage> TakeSent();
    // Whether a send this thread made has been answered (its result is then final).
    bool IsAnswered(const SentMessage& sent);
    std::vector<PendingInvalidate> TakeInvalidations();
    bool TakePosted(MSG* message, HWND window, UINT filterMin, UINT filterMax, bool remove);
    bool TakeQuit(int* exitCode, bool remove);
    // Resets the wake-up descriptor after a wait it ended.
    void ClearWake();

private:
    const DWORD m_threadId;
    const int m_wakeFd;
    std::mutex m_lock;
    std::deque<MSG> m_posted;
    std::deque<std::shared_ptr<SentMessage>> m_sent;
    std::vector<PendingInvalidate> m_invalidations;
    bool m_quit = false;
    int m_quitCode = 0;
    bool m_dead = false;
};

// The calling thread's queue, made on first use and closed when the thread ends.
ThreadQueue& CurrentQueue();
std::shared_ptr<ThreadQueue> CurrentQueueShared();
// Another thread's queue, or null when that thread has none (or has ended).
std::shared_ptr<ThreadQueue> FindQueue(DWORD threadId);
// Every live queue, for waking them all when input arrives.
std::vector<std::shared_ptr<ThreadQueue>> AllQueues();
