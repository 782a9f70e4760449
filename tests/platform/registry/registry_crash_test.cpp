#include "platform/base/error_codes.h"
#include "platform/registry/registry.h"
#include "tests/platform/registry/crash_versions.h"
#include "tests/platform/registry/registry_test_helpers.h"
#include "tests/platform/registry/scratch_config.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

// A writer process with a pipe on its standard output.
struct Writer {
    pid_t pid = -1;
    int readyFd = -1;
};

Writer StartWriter(int first, int count, long firstRound, long rounds) {
    int pipeFds[2];
    EXPECT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    std::string args[] = {VELTRANE_CRASH_WRITER, std::to_string(first), std::to_string(count),
                          std::to_string(firstRound), std::to_string(rounds)};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(),
                    args[3].data(), args[4].data(), nullptr};
    Writer writer;
    EXPECT_EQ(posix_spawn(&writer.pid, argv[0], &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    writer.readyFd = pipeFds[0];
    return writer;
}

// Waits until the writer has its key open and is about to write.
bool WaitUntilWriting(const Writer& writer) {
    char ready = 0;
    ssize_t got = 0;
    do {
        got = read(writer.readyFd, &ready, 1);
    } while (got < 0 && errno == EINTR);
    close(writer.readyFd);
    return got == 1;
}

int WaitForEnd(const Writer& writer) {
    int status = 0;
    EXPECT_EQ(waitpid(writer.pid, &status, 0), writer.pid);
    return status;
}

// Memory-backed files when the system has them: a write then takes microseconds rather than
// the disk's flush time, so a thousand kills land at every step of a write (file, flush,
// rename) instead of mostly waiting out a flush. Flushing is for power loss, which no test
// here can cause; atomicity against a killed process does not depend on it.
std::string FastFolder() {
    return access("/dev/shm", W_OK | X_OK) == 0
               ? "/dev/shm"
               : (std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp");
}

void SleepMicroseconds(long microseconds) {
    timespec pause{0, microseconds * 1000};
    while (nanosleep(&pause, &pause) != 0) {
    }
}

TEST(RegistryCrash, AWriterKilledAtAnyInstantLeavesEveryValueWhole) {
    ScratchConfig scratch(FastFolder());
    HKEY key = nullptr;
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, kCrashKey, key), ERROR_SUCCESS);
    KeyCloser closer(key);
    for (int i = 0; i < kCrashValueCount; ++i) {
        ASSERT_EQ(SetText(key, kCrashValueNames[i], CrashVersion(i, 0)), ERROR_SUCCESS);
    }
    std::mt19937 random(20261215);
    std::uniform_int_distribution<long> delay(0, 2000);
    long newerSeen = 0;
    for (int kill = 0; kill < 1000; ++kill) {
        Writer writer = StartWriter(0, kCrashValueCount, 1 + kill * 1000000L, 0);
        ASSERT_TRUE(WaitUntilWriting(writer));
        SleepMicroseconds(delay(random));
        ::kill(writer.pid, SIGKILL);
        int status = WaitForEnd(writer);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended with " << WEXITSTATUS(status);
        for (int i = 0; i < kCrashValueCount; ++i) {
            auto text = GetBytes(key, kCrashValueNames[i]);
            ASSERT_TRUE(text.has_value()) << kCrashValueNames[i] << " lost after kill " << kill;
            ASSERT_TRUE(IsCrashVersion(i, *text)) << kCrashValueNames[i] << " torn after kill "
                                                  << kill << ": " << text->substr(0, 40);
            newerSeen += text->rfind(std::to_string(i) + ":0:", 0) == 0 ? 0 : 1;
        }
    }
    // The kills must have landed among the writes, not only before the first one.
    EXPECT_GT(newerSeen, 0);
}

TEST(RegistryCrash, TwoProcessesWritingDifferentValuesOfOneKeyLoseNothing) {
    ScratchConfig scratch;
    constexpr long kRounds = 150;
    Writer first = StartWriter(0, 2, 1, kRounds);
    Writer second = StartWriter(2, 2, 1, kRounds);
    for (const Writer& writer : {first, second}) {
        WaitUntilWriting(writer);
        int status = WaitForEnd(writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    HKEY key = nullptr;
    ASSERT_EQ(CreateKey(HKEY_LOCAL_MACHINE, kCrashKey, key), ERROR_SUCCESS);
    KeyCloser closer(key);
    for (int i = 0; i < kCrashValueCount; ++i) {
        EXPECT_EQ(GetBytes(key, kCrashValueNames[i]), CrashVersion(i, kRounds))
            << kCrashValueNames[i];
    }
}

} // namespace
