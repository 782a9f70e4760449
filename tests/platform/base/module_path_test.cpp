#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/base/module_path.h"

#include <climits>
#include <cstring>
#include <gtest/gtest.h>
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
