#include "platform/base/error_codes.h"
#include "platform/registry/registry.h"
#include "tests/platform/registry/registry_test_helpers.h"
#include "tests/platform/registry/scratch_config.h"

#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int kValueCount = 4;
const char* const kValueNames[kValueCount] = {"Frequency1", "Frequency2", "Delay", "Step"};
constexpr const char* kKey = "SOFTWARE\\Korvath\\Veltrane";

// Version n of value i: a header naming both, then a body whose length and filling both
// depend on them, so a torn or mixed file cannot pass for any version.
std::string Version(int value, long n) {
    std::string text = std::to_string(value) + ":" + std::to_string(n) + ":";
    std::size_t length = 1 + static_cast<std::size_t>((n * 7919 + value * 104729) % 40000);
    text.append(length, static_cast<char>('a' + (n + value) % 26));
    return text + "#";
}

bool IsSomeVersion(int value, const std::string& text) {
    long n = -1;
    int which = -1;
    if (std::sscanf(text.c_str(), "%d:%ld:", &which, &n) != 2 || which != value || n < 0) {
        return false;
    }
    return text == Version(value, n);
}

HKEY OpenSettings() {
    HKEY key = nullptr;
    EXPECT_EQ(CreateKey(HKEY_LOCAL_MACHINE, kKey, key), ERROR_SUCCESS);
    return key;
}

// Writes the given values in turn, round after round, until it is killed.
[[noreturn]] void WriteForever(int firstValue, int valueCount, long firstRound) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    HKEY key = nullptr;
    if (CreateKey(HKEY_LOCAL_MACHINE, kKey, key) != ERROR_SUCCESS) {
        _exit(2);
    }
    for (long n = firstRound;; ++n) {
        for (int i = firstValue; i < firstValue + valueCount; ++i) {
            if (SetText(key, kValueNames[i], Version(i, n)) != ERROR_SUCCESS) {
                _exit(3);
            }
        }
    }
}

// Writes each of the values `rounds` times, then ends.
[[noreturn]] void WriteRounds(int firstValue, int valueCount, long rounds) {
    HKEY key = nullptr;
    if (CreateKey(HKEY_LOCAL_MACHINE, kKey, key) != ERROR_SUCCESS) {
        _exit(2);
    }
    for (long n = 1; n <= rounds; ++n) {
        for (int i = firstValue; i < firstValue + valueCount; ++i) {
            if (SetText(key, kValueNames[i], Version(i, n)) != ERROR_SUCCESS) {
                _exit(3);
            }
        }
    }
    _exit(0);
}

void SleepMicroseconds(long microseconds) {
    timespec pause{0, microseconds * 1000};
    while (nanosleep(&pause, &pause) != 0) {
    }
}

TEST(RegistryCrash, AWriterKilledAtAnyInstantLeavesEveryValueWhole) {
    ScratchConfig scratch;
    HKEY key = OpenSettings();
    for (int i = 0; i < kValueCount; ++i) {
        ASSERT_EQ(SetText(key, kValueNames[i], Version(i, 0)), ERROR_SUCCESS);
    }
    std::mt19937 random(20261215);
    std::uniform_int_distribution<long> delay(0, 3000);
    long round = 1;
    long newerSeen = 0;
    for (int kill = 0; kill < 1000; ++kill) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            WriteForever(0, kValueCount, round);
        }
        SleepMicroseconds(delay(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed with " << WEXITSTATUS(status);
        for (int i = 0; i < kValueCount; ++i) {
            auto text = GetBytes(key, kValueNames[i]);
            ASSERT_TRUE(text.has_value()) << kValueNames[i] << " lost after kill " << kill;
            ASSERT_TRUE(IsSomeVersion(i, *text))
                << kValueNames[i] << " torn after kill " << kill << ": " << text->substr(0, 40);
            newerSeen += text->rfind(std::to_string(i) + ":0:", 0) == 0 ? 0 : 1;
        }
        round += 1000000;
    }
    // The kills must have landed among writes, not only before the first one.
    EXPECT_GT(newerSeen, 0);
    RegCloseKey(key);
}

TEST(RegistryCrash, TwoProcessesWritingDifferentValuesOfOneKeyLoseNothing) {
    ScratchConfig scratch;
    constexpr long kRounds = 150;
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        WriteRounds(0, 2, kRounds);
    }
    pid_t second = fork();
    ASSERT_GE(second, 0);
    if (second == 0) {
        WriteRounds(2, 2, kRounds);
    }
    for (pid_t child : {first, second}) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    HKEY key = OpenSettings();
    for (int i = 0; i < kValueCount; ++i) {
        EXPECT_EQ(GetBytes(key, kValueNames[i]), Version(i, kRounds)) << kValueNames[i];
    }
    RegCloseKey(key);
}

} // namespace
