/*
 * Pins the rounding and the failure value of MulDiv, and the system version that callers are told.
 */
#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/base/mul_div.h"
#include "platform/base/version_info.h"

#include <gtest/gtest.h>

TEST(MulDiv, RoundsHalfAwayFromZeroAndRefusesOverflow) {
    struct Case {
        int number, numerator, denominator, expected;
    };
    // 7938 * 96 / 2540 is about 300.02 and gives 300, while 5 / 2 is 2.5 and gives 3. In the last
    // row the product needs 33 bits although the result fits in 32.
    const Case cases[] = {
        {2540, 96, 2540, 96},   {7938, 96, 2540, 300},
        {5, 1, 2, 3},           {-5, 1, 2, -3},
        {5, -1, 2, -3},         {-5, -1, -2, -3},
        {4, 1, 3, 1},           {1, 1, 0, -1},
        {0x7FFFFFFF, 2, 1, -1}, {0x40000000, 4, 4, 0x40000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.number << '*' << c.numerator << '/' << c.denominator);
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected);
    }
}

TEST(Version, ReportsAnNtSystemOfMajorVersionSix) {
    DWORD version = GetVersion();
    EXPECT_EQ(LOBYTE(version), 6);
    EXPECT_EQ(version & 0x80000000u, 0u);

    OSVERSIONINFOA info{};
    // The caller states the size before the call: five DWORDs and 128 characters make 148.
    info.dwOSVersionInfoSize = 148;
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(info.dwMajorVersion, 6u);

    OSVERSIONINFOA tooSmall{};
    tooSmall.dwOSVersionInfoSize = 100;
    EXPECT_FALSE(GetVersionExA(&tooSmall));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}
