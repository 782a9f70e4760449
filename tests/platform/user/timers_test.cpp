/*
 * Runs window timers through a real message loop and checks where their ticks go, when they stop
 * and what they wait behind. RunUntil drives the loop until a condition over the message log or
 * the tick list holds, so the tests need enough ticks to arrive but not at exact times. Ticks
 * without a timer procedure land in the recording window's log; the others land in a global list.
 */
#include "platform/base/threads.h"
#include "user_test_support.h"

#include <chrono>

namespace {

class Timers : public WindowTest {};

// A timer procedure is a plain function with no place for a context pointer, so its ticks go into
// a global. A test that uses it must clear the list first.
std::vector<UINT_PTR> g_procTicks;
void TimerCallback(HWND, UINT message, UINT_PTR id, DWORD) {
    if (message == WM_TIMER) {
        g_procTicks.push_back(id);
    }
}

// Runs the loop until `done` or the (generous) time limit passes.
template <typename Done> void RunUntil(Done done) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    MSG message;
    while (!done() && std::chrono::steady_clock::now() < limit) {
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&message);
        } else {
            // This blocks until something arrives and the time limit is only looked at between
            // messages, so callers keep a timer running.
            WaitMessage();
        }
    }
}

} // namespace

TEST_F(Timers, ATimerTicksUntilKilledAndAReplacementKeepsOneTimer) {
    HWND window = Make(WS_POPUP, 0, 0, 10, 10);
    ASSERT_NE(SetTimer(window, 1, 15, nullptr), 0u);
    ASSERT_NE(SetTimer(window, 1, 10, nullptr), 0u); // replaces, does not add
    RunUntil([&] { return Count(window, WM_TIMER) >= 3; });
    ASSERT_GE(Count(window, WM_TIMER), 3);
    for (const LoggedMessage& entry : Log()) {
        if (entry.message == WM_TIMER) {
            EXPECT_EQ(entry.wParam, 1u);
        }
    }
    EXPECT_TRUE(KillTimer(window, 1));
    EXPECT_FALSE(KillTimer(window, 1));
    // Drops the ticks logged so far; the 60 ms that follow would hold several 10 ms periods if the
    // timer still ran.
    Log().clear();
    Sleep(60);
    Pump();
    EXPECT_EQ(Count(window, WM_TIMER), 0);
}

TEST_F(Timers, ATimerProcedureIsCalledByDispatchAndTimersDieWithTheirWindow) {
    g_procTicks.clear();
    HWND window = Make(WS_POPUP, 0, 0, 10, 10);
    SetTimer(window, 5, 10, TimerCallback);
    RunUntil([&] { return !g_procTicks.empty(); });
    ASSERT_FALSE(g_procTicks.empty());
    EXPECT_EQ(g_procTicks.front(), 5u);
    EXPECT_EQ(Count(window, WM_TIMER), 0) << "the procedure takes the tick, not the window";
    SetTimer(window, 6, 10, nullptr);
    DestroyWindow(window);
    // Timer 6 went with its window, so there is nothing left to kill.
    EXPECT_FALSE(KillTimer(window, 6));
}

TEST_F(Timers, TimersWaitForPostedMessagesAndPaints) {
    HWND window = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    Pump();
    SetTimer(window, 2, 10, nullptr);
    // Lets the 10 ms timer fall due first. The post, the paint and the tick are then all pending
    // at once, and the order shows their priority and not their arrival.
    Sleep(30);
    PostMessageA(window, WM_USER, 0, 0);
    InvalidateRect(window, nullptr, FALSE);
    Log().clear();
    MSG message;
    std::vector<UINT> order;
    while (order.size() < 3 && GetMessageA(&message, nullptr, 0, 0)) {
        order.push_back(message.message);
        DispatchMessageA(&message);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}));
    KillTimer(window, 2);
}
