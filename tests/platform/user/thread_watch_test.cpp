/*
 * Ties a pipe's read end to the message loop of the thread that adds the watch, and checks when
 * the callback runs. A byte written to the pipe makes the descriptor readable, the loop runs the
 * callback, and the callback reads the byte so that the descriptor falls quiet again. Each test
 * gets its own pipe on top of the window fixture's setup.
 */
#include "platform/base/threads.h"
#include "platform/user/thread_watch.h"
#include "user_test_support.h"

#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

class ThreadWatchTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_EQ(pipe(m_pipe), 0);
    }
    void TearDown() override {
        close(m_pipe[0]);
        close(m_pipe[1]);
        WindowTest::TearDown();
    }
    // The pipe is a blocking one, so call this only after a byte has been written; an empty pipe
    // would hang the test.
    void Drain() {
        char buffer[16];
        [[maybe_unused]] ssize_t got = read(m_pipe[0], buffer, sizeof buffer);
    }
    int m_pipe[2] = {-1, -1};
};

TEST_F(ThreadWatchTest, AReadyDescriptorWakesAWaitingLoopAndRunsOnItsThread) {
    HWND window = Make(WS_POPUP, 0, 0, 10, 10);
    DWORD uiThread = GetCurrentThreadId();
    DWORD ranOn = 0;
    UINT_PTR watch = AddThreadWatch(
        m_pipe[0], [] { return static_cast<short>(POLLIN); },
        [&] {
            Drain();
            ranOn = GetCurrentThreadId();
            // GetMessageA returns only with a message, so the callback posts one to end the wait
            // in the test body.
            PostMessageA(window, WM_USER + 1, 0, 0);
        });
    ASSERT_NE(watch, 0u);
    std::thread writer([&] {
        // The delay gives the main thread time to be waiting in GetMessageA when the byte arrives.
        Sleep(20);
        [[maybe_unused]] ssize_t wrote = write(m_pipe[1], "x", 1);
    });
    MSG message;
    ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
    writer.join();
    EXPECT_EQ(message.message, WM_USER + 1);
    EXPECT_EQ(ranOn, uiThread);

    // A removed watch is not run again.
    RemoveThreadWatch(watch);
    ranOn = 0;
    [[maybe_unused]] ssize_t wrote = write(m_pipe[1], "x", 1);
    Pump();
    EXPECT_EQ(ranOn, 0u);
    // A negative descriptor is refused with 0, so 0 can't be a valid watch.
    EXPECT_EQ(AddThreadWatch(-1, nullptr, [] {}), 0u);
}

TEST_F(ThreadWatchTest, ALoopInsideTheCallbackDoesNotRunItAgainAndItMayRemoveItself) {
    int runs = 0;
    UINT_PTR watch = 0;
    watch = AddThreadWatch(m_pipe[0], nullptr, [&] {
        ++runs;
        // Still readable: a loop in here must not re-enter this watch.
        Pump();
        Drain();
        RemoveThreadWatch(watch);
    });
    [[maybe_unused]] ssize_t wrote = write(m_pipe[1], "x", 1);
    Pump();
    Pump();
    EXPECT_EQ(runs, 1);
}

} // namespace
