/*
 * Feeds sequences of button presses to a DoubleClickPairer and checks, press by press, whether it
 * calls them the second half of a double click. The pairer keeps state between calls, so an answer
 * depends on the order of the presses and on whether Forget came in between. Limits are read from
 * the system at run time, and the table probes both sides of them.
 */
#include "platform/gdi/system_metrics.h"
#include "platform/user/double_click_pairer.h"
#include "platform/user/input_api.h"
#include "platform/user/messages.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Press {
    UINT button;
    DWORD time;
    POINT at;
};

// A new pairer for each sequence keeps one case's last press from pairing with the next case's
// first. The answers come back in press order, one per press.
std::vector<bool> Answers(const std::vector<Press>& presses) {
    DoubleClickPairer pairer;
    std::vector<bool> answers;
    for (const Press& press : presses) {
        answers.push_back(pairer.Pairs(press.button, press.time, press.at));
    }
    return answers;
}

// The time and the rectangle are the system's, so that windows and tray icons agree with
// what GetDoubleClickTime and GetSystemMetrics tell a program.
TEST(DoubleClickPairer, PairsWithinTheSystemTimeAndRectangle) {
    const DWORD t = GetDoubleClickTime();
    const int halfX = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
    const int halfY = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    const POINT p{100, 100};
    struct Case {
        const char* name;
        std::vector<Press> presses;
        std::vector<bool> answers;
    };
    // Both limits are inclusive: a gap of exactly t pairs and t + 1 does not, and an offset of
    // halfX pairs where halfX + 1 does not. In the wrap case, 0x40 - 0xFFFFFF00 in unsigned 32-bit
    // arithmetic is 0x140, a gap of 320 ms, so times must be subtracted and not compared directly.
    const Case cases[] = {
        {"one press", {{1, 10, p}}, {false}},
        {"same button at once", {{1, 10, p}, {1, 20, p}}, {false, true}},
        {"just in time", {{1, 10, p}, {1, 10 + t, p}}, {false, true}},
        {"a moment too late", {{1, 10, p}, {1, 11 + t, p}}, {false, false}},
        {"other button", {{1, 10, p}, {3, 20, p}}, {false, false}},
        {"other button in between", {{1, 10, p}, {3, 20, p}, {1, 30, p}}, {false, false, false}},
        {"on the rectangle's corner",
         {{1, 10, p}, {1, 20, POINT{p.x + halfX, p.y - halfY}}},
         {false, true}},
        {"one pixel right of it",
         {{1, 10, p}, {1, 20, POINT{p.x + halfX + 1, p.y}}},
         {false, false}},
        {"one pixel above it", {{1, 10, p}, {1, 20, POINT{p.x, p.y - halfY - 1}}}, {false, false}},
        {"third press starts over", {{1, 10, p}, {1, 20, p}, {1, 30, p}}, {false, true, false}},
        {"fourth press pairs with the third",
         {{1, 10, p}, {1, 20, p}, {1, 30, p}, {1, 40, p}},
         {false, true, false, true}},
        {"a late press is a first press",
         {{1, 10, p}, {1, 20 + t, p}, {1, 30 + t, p}},
         {false, false, true}},
        {"across the wrap of the clock", {{1, 0xFFFFFF00u, p}, {1, 0x40, p}}, {false, true}},
        {"any number is a button",
         {{WM_LBUTTONDOWN, 10, p}, {WM_LBUTTONDOWN, 20, p}},
         {false, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Answers(c.presses), c.answers) << c.name;
    }
}

TEST(DoubleClickPairer, AForgottenPressPairsWithNothing) {
    DoubleClickPairer pairer;
    EXPECT_FALSE(pairer.Pairs(1, 10, POINT{5, 5}));
    pairer.Forget();
    // Ten milliseconds on the same pixel would pair if the first press were remembered. This press
    // is itself remembered, so the next one pairs.
    EXPECT_FALSE(pairer.Pairs(1, 20, POINT{5, 5}));
    EXPECT_TRUE(pairer.Pairs(1, 30, POINT{5, 5}));
}

} // namespace
