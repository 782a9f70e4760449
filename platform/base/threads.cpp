/*
 * Runs each started routine on a detached std::thread, with a ThreadObject holding its id, suspend
 * count and exit code. The object is registered as a handle first; its thread then waits in Run
 * until the suspend count is zero, calls the routine, and publishes the result under the object's
 * lock. Resuming and asking for the exit code reach that same object through the handle.
 */
#include "platform/base/threads.h"

#include "platform/base/error_codes.h"
#include "platform/base/handles.h"
#include "platform/base/kernel_object.h"
#include "platform/base/last_error.h"

#include <atomic>
#include <system_error>
#include <thread>

namespace {

std::atomic<DWORD> g_nextThreadId{1};
// Zero means no id yet, which is why the counter starts at 1. Run sets it for threads started
// here; others get theirs on their first call to GetCurrentThreadId.
thread_local DWORD t_threadId = 0;

DWORD NewThreadId() {
    // Relaxed order is enough, since only the uniqueness of the number matters.
    return g_nextThreadId.fetch_add(1, std::memory_order_relaxed);
}

class ThreadObject final : public KernelObject {
public:
    ThreadObject(DWORD id, bool suspended) : m_id(id), m_suspendCount(suspended ? 1 : 0) {}

    DWORD Id() const { return m_id; }

    // Runs on the new thread: waits to be resumed, then runs the routine.
    void Run(ThreadStartRoutine start, void* argument) {
        {
            // The lock is held for the wait only; kept during the routine, it would block Resume
            // and ExitCode until the routine returned.
            std::unique_lock guard(m_lock);
            // Testing the count, not just the wake-up, covers a Resume that came before this wait
            // began.
            m_resumed.wait(guard, [this] { return m_suspendCount == 0; });
        }
        // Set before the routine starts, so that it sees the same id the creator was given.
        t_threadId = m_id;
        unsigned code = start(argument);
        std::lock_guard guard(m_lock);
        // Code and flag change under one lock, so ExitCode cannot see a finished thread without
        // its code.
        m_exitCode = code;
        m_finished = true;
        NotifyAllLocked();
    }

    DWORD Resume() {
        std::lock_guard guard(m_lock);
        DWORD previous = m_suspendCount;
        // A thread created suspended goes from 1 to 0 and the caller gets 1; a further call
        // returns 0 and changes nothing.
        if (m_suspendCount > 0 && --m_suspendCount == 0) {
            m_resumed.notify_all();
        }
        return previous;
    }

    DWORD ExitCode() {
        std::lock_guard guard(m_lock);
        return m_finished ? m_exitCode : STILL_ACTIVE;
    }

protected:
    // Acquiring leaves the flag set, so a finished thread satisfies every later wait too.
    bool TryAcquireLocked() override { return m_finished; }

private:
    const DWORD m_id;
    DWORD m_suspendCount;
    bool m_finished = false;
    DWORD m_exitCode = 0;
    std::condition_variable m_resumed;
};

} // namespace

UINT_PTR _beginthreadex(void*, unsigned, ThreadStartRoutine start, void* argument,
                        unsigned initFlags, unsigned* threadId) {
    if (start == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto object = std::make_shared<ThreadObject>(NewThreadId(), initFlags & CREATE_SUSPENDED);
    // Named before it starts, so that a full handle table leaves no thread running unnamed.
    HANDLE handle = RegisterKernelObject(object);
    if (handle == nullptr) {
        return 0;
    }
    try {
        // The thread holds its own reference, so it outlives a closed handle.
        std::thread([object, start, argument] { object->Run(start, argument); }).detach();
    } catch (const std::system_error&) {
        CloseHandle(handle);
        // Set after CloseHandle, so that this is the error the caller finds.
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    if (threadId != nullptr) {
        *threadId = object->Id();
    }
    return reinterpret_cast<UINT_PTR>(handle);
}

DWORD ResumeThread(HANDLE thread) {
    auto object = FindKernelObjectAs<ThreadObject>(thread);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0xFFFFFFFFu;
    }
    return object->Resume();
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode) {
    auto object = FindKernelObjectAs<ThreadObject>(thread);
    if (!object || exitCode == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = object->ExitCode();
    return TRUE;
}

DWORD GetCurrentThreadId() {
    if (t_threadId == 0) {
        t_threadId = NewThreadId();
    }
    return t_threadId;
}

void Sleep(DWORD milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
