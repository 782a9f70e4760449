#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/base/module_path.h"

#include <climits>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

TEST(ModulePath, GivesTheRunningProgramAndTruncatesLikeTheOriginal) {
    char full[PATH_MAX];
    DWORD length = GetModuleFileNameA(nullptr, full, sizeof(full));
    ASSERT_GT(length, 0u);
    EXPECT_EQ(std::strlen(full), length);
    EXPECT_EQ(access(full, X_OK), 0);
    EXPECT_NE(std::strstr(full, "base_tests"), nullptr);

    char small[8];
    SetLastError(0);
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof(small)), sizeof(small));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(small[7], '\0');
    EXPECT_EQ(std::strncmp(small, full, 7), 0);

    char exact[PATH_MAX];
    EXPECT_EQ(GetModuleFileNameA(nullptr, exact, length), length);
    EXPECT_EQ(exact[length - 1], '\0');
}

// The program file is replaced while the program runs, as an upgrade does: the kernel then
// names the running file "<path> (deleted)", but the path the program was started as is still
// the program, and the one to register. This test replaces its own executable by an identical
// copy, so later runs of it are unchanged.
TEST(ModulePath, AProgramReplacedWhileItRunsKeepsThePathItWasStartedAs) {
    char before[PATH_MAX];
    DWORD length = GetModuleFileNameA(nullptr, before, sizeof(before));
    ASSERT_GT(length, 0u);
    std::string self(before, length);
    std::string copy = self + ".replacing";
    {
        std::ifstream in("/proc/self/exe", std::ios::binary);
        std::ofstream out(copy, std::ios::binary);
        out << in.rdbuf();
        ASSERT_TRUE(out.good());
    }
    ASSERT_EQ(chmod(copy.c_str(), 0755), 0);
    ASSERT_EQ(rename(copy.c_str(), self.c_str()), 0);
    char link[PATH_MAX] = {};
    ASSERT_GT(readlink("/proc/self/exe", link, sizeof(link) - 1), 0);
    ASSERT_EQ(std::string(link), self + " (deleted)");
    char after[PATH_MAX];
    EXPECT_EQ(GetModuleFileNameA(nullptr, after, sizeof(after)), length);
    EXPECT_EQ(std::string(after), self);
}
