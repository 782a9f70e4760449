/*
 * Checks that a semaphore created with a name works as a claim on that name across processes,
 * while one without a name simply counts waits. The outcome of a create is read from two places:
 * the returned handle, and the last error, which is 0 for a free name and ERROR_ALREADY_EXISTS for
 * a taken one. Other processes are played by forked children, which answer through an exit status
 * or a pipe. They inherit the environment the fixture has set up, so parent and child contend for
 * the same name.
 */
#include "platform/base/error_codes.h"
#include "platform/base/handles.h"
#include "platform/base/last_error.h"
#include "platform/shell/named_semaphore.h"
#include "tests/platform/shell/scratch_runtime.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kName = "kestrune";

// Every case gets a runtime folder of its own, so cases may run in parallel.
class NamedSemaphore : public testing::Test {
protected:
    CScratchRuntime m_runtime;
};

// The last error of a create in a forked child: its exit status is 0 for success, 1 for
// ERROR_ALREADY_EXISTS, 2 for anything else.
int CreateInChild() {
    pid_t child = fork();
    if (child == 0) {
        // Plants a stale error, so a successful create has to write 0 itself; if it left the value
        // alone, the child would exit with 2.
        SetLastError(12345);
        HANDLE handle = CreateSemaphoreA(nullptr, 1, 1, kName);
        DWORD error = GetLastError();
        // _exit and not a return: the forked copy would otherwise go on to run the rest of the
        // test program.
        _exit(handle == nullptr ? 2 : (error == 0 ? 0 : (error == ERROR_ALREADY_EXISTS ? 1 : 2)));
    }
    int status = 0;
    // -1 is none of the child's codes, so a failed fork or an abnormal death cannot pass for an
    // answer about the name.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST_F(NamedSemaphore, SecondCreateSeesTheFirstUntilItsHandleIsClosed) {
    SetLastError(12345);
    HANDLE first = CreateSemaphoreA(nullptr, 1, 1, kName);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), 0u);

    HANDLE second = CreateSemaphoreA(nullptr, 1, 1, kName);
    ASSERT_NE(second, nullptr) << "a second create still gives a handle";
    EXPECT_NE(second, first);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(CreateInChild(), 1) << "another process sees the name as well";

    // The second handle holds nothing: closing it leaves the name with the first.
    EXPECT_TRUE(CloseHandle(second));
    HANDLE third = CreateSemaphoreA(nullptr, 1, 1, kName);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(CloseHandle(third));

    // A different name is a different marker.
    HANDLE other = CreateSemaphoreA(nullptr, 1, 1, "tarvello");
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_TRUE(CloseHandle(other));

    EXPECT_TRUE(CloseHandle(first));
    // The handle is already gone, so a repeated close is refused and must not disturb the name.
    EXPECT_FALSE(CloseHandle(first));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(CreateInChild(), 0) << "a closed handle frees the name for other processes";
    HANDLE again = CreateSemaphoreA(nullptr, 1, 1, kName);
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_TRUE(CloseHandle(again));
}

TEST_F(NamedSemaphore, HolderKilledWithSigkillDoesNotBlockTheNextCreate) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        close(ready[0]);
        HANDLE handle = CreateSemaphoreA(nullptr, 1, 1, kName);
        // H needs both a handle and an error of 0, because a create on a taken name returns a
        // handle too.
        char byte = handle != nullptr && GetLastError() == 0 ? 'H' : 'F';
        if (write(ready[1], &byte, 1) != 1) {
            _exit(1);
        }
        pause();
        _exit(0);
    }
    // With this copy closed, a child that dies before writing gives end of file; byte then stays 0
    // and the assertion fails instead of the read blocking.
    close(ready[1]);
    char byte = 0;
    ssize_t got;
    do {
        got = read(ready[0], &byte, 1);
    } while (got < 0 && errno == EINTR);
    close(ready[0]);
    ASSERT_EQ(byte, 'H');

    HANDLE blocked = CreateSemaphoreA(nullptr, 1, 1, kName);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(blocked);

    ASSERT_EQ(kill(holder, SIGKILL), 0);
    int status = 0;
    // Collecting the child makes sure it has fully ended before the name is tried again.
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    ASSERT_TRUE(WIFSIGNALED(status));

    HANDLE next = CreateSemaphoreA(nullptr, 1, 1, kName);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(GetLastError(), 0u);
    CloseHandle(next);
}

TEST_F(NamedSemaphore, RefusesBadCountsAndNamesAndCountsItsWaits) {
    struct Case {
        LONG initial;
        LONG maximum;
        DWORD error;
    };
    // In turn: a start above the maximum, a negative start, and a maximum of zero.
    for (const Case& c : {Case{2, 1, ERROR_INVALID_PARAMETER}, Case{-1, 1, ERROR_INVALID_PARAMETER},
                          Case{0, 0, ERROR_INVALID_PARAMETER}}) {
        EXPECT_EQ(CreateSemaphoreA(nullptr, c.initial, c.maximum, kName), nullptr);
        EXPECT_EQ(GetLastError(), c.error) << c.initial << " of " << c.maximum;
    }
    // The counts are good here, so only the 300-character name can be the cause.
    EXPECT_EQ(CreateSemaphoreA(nullptr, 1, 1, std::string(300, 'k').c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));

    // Unnamed, it is a plain counter: two waits succeed, the third times out.
    HANDLE counter = CreateSemaphoreA(nullptr, 2, 2, nullptr);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_EQ(WaitForSingleObject(counter, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(counter, 0), WAIT_OBJECT_0);
    // The count went from 2 to 1 to 0, and a timeout of 0 returns at once instead of blocking.
    EXPECT_EQ(WaitForSingleObject(counter, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_TRUE(CloseHandle(counter));
}

} // namespace
