/*
 * Checks that ShellExecuteA passes web addresses to xdg-open as a single argument and refuses
 * other input, without a real browser being opened. The fixture puts a script of that name into a
 * scratch folder at the front of PATH, so it is found before any installed one. Each finished run
 * leaves an args file and an fds file named by its pid, and then a line in calls. Tests poll calls
 * first and read the other two afterwards, because the script writes them in the opposite order.
 */
#include "platform/base/last_error.h"
#include "platform/shell/shell_execute.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Stands in for the desktop's launcher: records its arguments and its open descriptors beside
// itself, then appends its pid to the list of calls as the very last step. Standard input and
// output are read before any redirection of the script's own replaces them.
constexpr const char* kFakeLauncher = R"(#!/bin/sh
in=$(readlink /proc/$$/fd/0)
out=$(readlink /proc/$$/fd/1)
here=$(dirname "$0")
{ echo "$#"; for argument in "$@"; do printf '[%s]\n' "$argument"; done; } > "$here/args.$$"
{ echo "in $in"; echo "out $out"; ls -l /proc/$$/fd; } > "$here/fds.$$"
echo $$ >> "$here/calls"
)";

// A missing file gives an empty string, which WaitForCalls relies on: calls does not exist until
// the first run has ended.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// By Windows convention a result above 32 means success and a smaller one is an error code, so the
// handle is turned into a number for comparison.
INT_PTR Open(const char* address, const char* verb = "open") {
    return reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, verb, address, nullptr, nullptr, 1));
}

class ShellExecute : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/veltrane-open-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        // The temporary stream is closed at the end of this statement, so the script is completely
        // written before anything can run it.
        std::ofstream(m_dir / "xdg-open") << kFakeLauncher;
        fs::permissions(m_dir / "xdg-open", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        m_oldPath = path != nullptr ? path : "/usr/bin:/bin";
        // The old folders stay behind the scratch one, because the script itself needs readlink,
        // dirname and ls from them.
        setenv("PATH", (m_dir.string() + ":" + m_oldPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", m_oldPath.c_str(), 1);
        std::error_code ignored;
        fs::remove_all(m_dir, ignored);
    }

    // The pids of the launcher runs that have finished, waiting (loosely) for count of them.
    std::vector<pid_t> WaitForCalls(std::size_t count) {
        std::vector<pid_t> pids;
        for (auto deadline = std::chrono::steady_clock::now() + 30s;
             std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(20ms)) {
            // The whole file is read again each round, so the pids of the last round must go or
            // they would be counted twice.
            pids.clear();
            std::istringstream lines(ReadFile(m_dir / "calls"));
            for (pid_t pid = 0; lines >> pid;) {
                pids.push_back(pid);
            }
            if (pids.size() >= count) {
                break;
            }
        }
        return pids;
    }

    fs::path m_dir;
    std::string m_oldPath;
};

bool Reaped(pid_t pid) {
    // A zombie still answers kill(pid, 0); only a reaped child is gone.
    for (auto deadline = std::chrono::steady_clock::now() + 30s;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(20ms)) {
        // Only ESRCH means that the process is gone; a refusal for lack of permission would mean
        // it still exists.
        if (kill(pid, 0) != 0 && errno == ESRCH) {
            return true;
        }
    }
    return false;
}

TEST_F(ShellExecute, HandsEachAddressOverAsOneArgumentWithNothingOfOursInherited) {
    // Descriptors a careless part of the program might leave open across exec.
    int leakyFile = open((m_dir / "leaky-descriptor").c_str(), O_CREAT | O_RDWR, 0600);
    int leakyPipe[2];
    ASSERT_GE(leakyFile, 0);
    ASSERT_EQ(pipe(leakyPipe), 0);
    struct stat pipeInfo {};
    ASSERT_EQ(fstat(leakyPipe[0], &pipeInfo), 0);
    // This is how Linux shows a pipe under /proc; both ends share the inode number, so one search
    // covers both.
    const std::string leakyPipeName = "pipe:[" + std::to_string(pipeInfo.st_ino) + "]";

    // A set, because the launchers run side by side and may finish in any order. The first address
    // is full of shell syntax and would create PWNED if a shell ever interpreted it; upper case
    // and non-ASCII bytes must arrive unchanged.
    const std::set<std::string> addresses = {
        "https://example.com/a b;$(touch " + (m_dir / "PWNED").string() + ")'\"&x=1|y`id`",
        "HTTP://Example.COM:8080/path?q=1#top",
        "https://\xec\x98\x88\xec\x8b\x9c.kr/\xea\xb2\xbd\xeb\xa1\x9c",
    };
    for (const std::string& address : addresses) {
        EXPECT_GT(Open(address.c_str()), 32) << address;
    }
    EXPECT_GT(Open("http://example.com/", nullptr), 32) << "no verb means open";

    // One more than the set holds, for the call without a verb.
    std::vector<pid_t> calls = WaitForCalls(addresses.size() + 1);
    ASSERT_EQ(calls.size(), addresses.size() + 1);
    std::set<std::string> received;
    for (pid_t pid : calls) {
        std::string args = ReadFile(m_dir / ("args." + std::to_string(pid)));
        ASSERT_EQ(args.substr(0, 2), "1\n") << args;
        received.insert(args.substr(3, args.size() - 5));

        std::string fds = ReadFile(m_dir / ("fds." + std::to_string(pid)));
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for the prefix.
        EXPECT_EQ(fds.rfind("in /dev/null\nout /dev/null\n", 0), 0u) << fds;
        EXPECT_EQ(fds.find("leaky-descriptor"), std::string::npos) << fds;
        EXPECT_EQ(fds.find(leakyPipeName), std::string::npos) << fds;
        EXPECT_TRUE(Reaped(pid)) << "launcher " << pid << " left as a zombie";
    }
    std::set<std::string> expected = addresses;
    expected.insert("http://example.com/");
    EXPECT_EQ(received, expected);
    EXPECT_FALSE(fs::exists(m_dir / "PWNED"));
    close(leakyFile);
    close(leakyPipe[0]);
    close(leakyPipe[1]);
}

TEST_F(ShellExecute, OpensNothingButWebAddresses) {
    struct Case {
        const char* verb;
        const char* file;
        INT_PTR result;
    };
    // A leading dash could be taken for an option by the launcher, and control characters are
    // refused even behind a good beginning. The scheme needs both its slashes and something after
    // them. A null file counts as not found, while an empty one is merely not a web address.
    const Case cases[] = {
        {"open", "-https://example.com", SE_ERR_NOASSOC},
        {"open", "--help", SE_ERR_NOASSOC},
        {"open", "javascript:alert(1)", SE_ERR_NOASSOC},
        {"open", "JavaScript://example.com/%0Aalert(1)", SE_ERR_NOASSOC},
        {"open", "file:///etc/passwd", SE_ERR_NOASSOC},
        {"open", "ftp://example.com", SE_ERR_NOASSOC},
        {"open", "mailto:someone@example.com", SE_ERR_NOASSOC},
        {"open", "/usr/bin/xterm", SE_ERR_NOASSOC},
        {"open", " https://example.com", SE_ERR_NOASSOC},
        {"open", "https://", SE_ERR_NOASSOC},
        {"open", "http:example.com", SE_ERR_NOASSOC},
        {"open", "https://example.com/\nfile:///etc/passwd", SE_ERR_NOASSOC},
        {"open", "https://example.com/\x1b]0;x\x07", SE_ERR_NOASSOC},
        {"open", "https://example.com/\x7f", SE_ERR_NOASSOC},
        {"open", "", SE_ERR_NOASSOC},
        {"open", nullptr, SE_ERR_FNF},
        {"print", "https://example.com", SE_ERR_NOASSOC},
        {"edit", "https://example.com", SE_ERR_NOASSOC},
    };
    for (const Case& c : cases) {
        // Cleared each time, so an error left by the previous case cannot satisfy the check below.
        SetLastError(0);
        EXPECT_EQ(Open(c.file, c.verb), c.result) << (c.file ? c.file : "(null)");
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.result));
    }
    // One good address afterwards: once it has arrived, it must be the only call there was.
    EXPECT_GT(Open("https://example.com/after"), 32);
    std::vector<pid_t> calls = WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(ReadFile(m_dir / ("args." + std::to_string(calls[0]))),
              "1\n[https://example.com/after]\n");
}

TEST_F(ShellExecute, MissingLauncherIsFileNotFound) {
    fs::remove(m_dir / "xdg-open");
    // PATH holds the scratch folder alone, or an xdg-open installed on the system would be found
    // and started. TearDown puts the old value back.
    setenv("PATH", m_dir.c_str(), 1);
    SetLastError(0);
    EXPECT_EQ(Open("https://example.com"), SE_ERR_FNF);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(SE_ERR_FNF));
}

} // namespace
