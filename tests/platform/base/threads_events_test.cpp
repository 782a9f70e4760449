/*
 * Exercises threads, events and their shared handle calls: starting, resuming, waiting, reading
 * exit codes and closing. The tests start CountingWorker on a WorkerState that lives on their own
 * stack, so each must know the worker is done with it before returning. Events serve both as the
 * subject of a test and as the gate that holds a worker back.
 */
#include "platform/base/error_codes.h"
#include "platform/base/events.h"
#include "platform/base/handles.h"
#include "platform/base/last_error.h"
#include "platform/base/threads.h"

#include <atomic>
#include <gtest/gtest.h>

namespace {

// The atomics are written by the worker while the test reads them. The plain handle must be set
// before the thread starts; null means the worker does not wait.
struct WorkerState {
    std::atomic<int> runs{0};
    std::atomic<DWORD> threadId{0};
    HANDLE go = nullptr;
};

unsigned CountingWorker(void* argument) {
    auto* state = static_cast<WorkerState*>(argument);
    state->threadId = GetCurrentThreadId();
    if (state->go != nullptr) {
        WaitForSingleObject(state->go, INFINITE);
    }
    // This is the worker's last touch of the state, so a test that sees a nonzero count may let
    // the state go out of scope.
    state->runs.fetch_add(1);
    return 42;
}

HANDLE AsHandle(UINT_PTR value) {
    return reinterpret_cast<HANDLE>(value);
}

} // namespace

TEST(Threads, SuspendedThreadRunsOnlyAfterResumeAndSignalsItsHandleWhenDone) {
    WorkerState state;
    unsigned id = 0;
    HANDLE thread =
        AsHandle(_beginthreadex(nullptr, 0, CountingWorker, &state, CREATE_SUSPENDED, &id));
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    // Nothing has resumed the thread yet, so the short wait must run out and the count must stay
    // 0.
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    EXPECT_EQ(state.runs.load(), 0);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);

    // ResumeThread returns the suspend count from before the call: 1 here, and 0 once the thread
    // has finished.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(state.runs.load(), 1);
    EXPECT_EQ(state.threadId.load(), id);
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(ResumeThread(thread), 0u);
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(Threads, ClosingTheHandleOfARunningThreadLetsItFinish) {
    WorkerState state;
    state.go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = AsHandle(_beginthreadex(nullptr, 0, CountingWorker, &state, 0, nullptr));
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(CloseHandle(thread));
    SetEvent(state.go);
    // With its handle closed the thread can no longer be waited on, so the test polls the count
    // instead. The event is closed only after the worker has got past its wait.
    while (state.runs.load() == 0) {
        Sleep(1);
    }
    CloseHandle(state.go);
}

TEST(Events, ManualResetReleasesEveryWaitUntilResetAutoResetOnlyOne) {
    struct Case {
        BOOL manual;
        DWORD secondWait;
    };
    for (Case c : {Case{TRUE, WAIT_OBJECT_0}, Case{FALSE, WAIT_TIMEOUT}}) {
        SCOPED_TRACE(c.manual);
        HANDLE event = CreateEventA(nullptr, c.manual, FALSE, nullptr);
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
        EXPECT_TRUE(SetEvent(event));
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
        // The first successful wait uses up an auto-reset event, so the second times out; a
        // manual-reset event stays signalled until ResetEvent.
        EXPECT_EQ(WaitForSingleObject(event, 0), c.secondWait);
        EXPECT_TRUE(ResetEvent(event));
        EXPECT_EQ(WaitForSingleObject(event, 10), WAIT_TIMEOUT);
        EXPECT_TRUE(CloseHandle(event));
    }
}

TEST(Events, AnEventSetByAnotherThreadEndsAnInfiniteWait) {
    WorkerState state;
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    state.go = event;
    HANDLE thread = AsHandle(_beginthreadex(nullptr, 0, CountingWorker, &state, 0, nullptr));
    // The timeout shows that the worker is held by the unsignalled event and has not simply
    // finished.
    EXPECT_EQ(WaitForSingleObject(thread, 10), WAIT_TIMEOUT);
    SetEvent(event);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
    CloseHandle(event);
}

TEST(Handles, StaleAndForeignHandlesAreRefused) {
    // Created already signalled, so a wait that still accepted the closed handle would succeed at
    // once rather than return WAIT_FAILED.
    HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    ASSERT_TRUE(CloseHandle(event));
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(event));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
    EXPECT_FALSE(SetEvent(event));
    EXPECT_EQ(ResumeThread(nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(CreateEventA(nullptr, TRUE, FALSE, "named"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    // A thread handle is not an event.
    WorkerState state;
    HANDLE thread = AsHandle(_beginthreadex(nullptr, 0, CountingWorker, &state, 0, nullptr));
    EXPECT_FALSE(SetEvent(thread));
    // The worker uses the state on this stack, so the test must not return before the thread ends.
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}
