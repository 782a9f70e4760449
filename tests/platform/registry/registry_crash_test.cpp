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
#include <vector>

extern char** environ;

namespace {

// A writer program with pipes to its standard input and output.
class WriterProcess {
public:
    explicit WriterProcess(std::vector<std::string> args) {
        int input[2];
        int output[2];
        EXPECT_EQ(pipe2(input, O_CLOEXEC), 0);
        EXPECT_EQ(pipe2(output, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        args.insert(args.begin(), VELTRANE_CRASH_WRITER);
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        m_input = input[1];
        m_output = fdopen(output[0], "r");
    }
    ~WriterProcess() {
        if (m_pid > 0) {
            Finish();
        }
        std::fclose(m_output);
    }
    WriterProcess(const WriterProcess&) = delete;
    WriterProcess& operator=(const WriterProcess&) = delete;

    void Send(const std::string& line) {
        std::string text = line + "\n";
        EXPECT_EQ(write(m_input, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    std::string ReadLine() {
        char line[64] = {};
        return std::fgets(line, sizeof(line), m_output) != nullptr ? line : "";
    }
    // Closes the input and waits for the program to end; its exit status.
    int Finish() {
        close(m_input);
        m_input = -1;
        int status = 0;
        EXPECT_EQ(waitpid(m_pid, &status, 0), m_pid);
        m_pid = -1;
        return status;
    }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    FILE* m_output = nullptr;
};

// Memory-backed files when the system has them: a write then takes microseconds rather than
// the disk's flush time, so the kills land at every step of a write (file, flush, rename)
// instead of mostly waiting out a flush. Flushing is for power loss, which no test here can
// cause; atomicity against a killed process does not depend on it.
std::string FastFolder() {
    if (access("/dev/shm", W_OK | X_OK) == 0) {
        return "/dev/shm";
    }
    const char* temporary = std::getenv("TMPDIR");
    return temporary != nullptr ? temporary : "/tmp";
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
    WriterProcess server({"serve"});
    std::mt19937 random(20261215);
    std::uniform_int_distribution<long> delay(0, 2000);
    long newerSeen = 0;
    for (int kill = 0; kill < 1000; ++kill) {
        server.Send(std::to_string(1 + kill * 1000000L));
        pid_t writer = std::atoi(server.ReadLine().c_str());
        ASSERT_GT(writer, 0) << "the writer could not open its key";
        SleepMicroseconds(delay(random));
        ::kill(writer, SIGKILL);
        std::string end = server.ReadLine();
        ASSERT_EQ(end.rfind("end ", 0), 0u);
        int status = std::atoi(end.c_str() + 4);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended with " << WEXITSTATUS(status);
        for (int i = 0; i < kCrashValueCount; ++i) {
            auto text = GetBytes(key, kCrashValueNames[i]);
            ASSERT_TRUE(text.has_value()) << kCrashValueNames[i] << " lost after kill " << kill;
            ASSERT_TRUE(IsCrashVersion(i, *text)) << kCrashValueNames[i] << " torn after kill "
                                                  << kill << ": " << text->substr(0, 40);
            newerSeen += text->rfind(std::to_string(i) + ":0:", 0) == 0 ? 0 : 1;
        }
    }
    EXPECT_EQ(server.Finish(), 0);
    // The kills must have landed among the writes, not only before the first one.
    EXPECT_GT(newerSeen, 0);
}

TEST(RegistryCrash, TwoProcessesWritingDifferentValuesOfOneKeyLoseNothing) {
    ScratchConfig scratch;
    constexpr long kRounds = 60;
    {
        WriterProcess first({"rounds", "0", "2", std::to_string(kRounds)});
        WriterProcess second({"rounds", "2", "2", std::to_string(kRounds)});
        EXPECT_EQ(first.Finish(), 0);
        EXPECT_EQ(second.Finish(), 0);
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
