/*
 * Exercises a thread's message queue: posting, sending, filtering, quitting and nested loops, with
 * much of the traffic crossing threads. The usual shape is a worker that posts or sends to a
 * window owned by the test's thread, while that thread runs a GetMessageA loop until an agreed
 * message or a quit ends it. Sends from another thread are served inside the owner's message
 * calls, so the owner has to keep pumping or waiting in a send for the worker to get its answer.
 * Cases that would end the process or leave a window behind run in death-test children.
 */
#include "platform/base/threads.h"
#include "user_test_support.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

namespace {

class MessageQueue : public WindowTest {};

} // namespace

TEST_F(MessageQueue, PostsFromAnotherThreadWakeAWaitingLoopInOrderThenQuit) {
    HWND window = Make(WS_POPUP, 0, 0, 10, 10);
    DWORD uiThread = GetCurrentThreadId();
    std::thread worker([&] {
        // The pause gives the loop below time to start waiting, so that the posts have to wake it.
        Sleep(20);
        PostMessageA(window, WM_USER + 1, 1, 0);
        PostMessageA(window, WM_USER + 2, 2, 0);
        PostThreadMessageA(uiThread, WM_USER + 3, 3, 0);
        PostThreadMessageA(uiThread, WM_QUIT, 0, 0); // not how to quit: a plain message
        // This lies behind the quit in the queue, so the loop must end without returning it.
        PostMessageA(window, WM_CLOSE + 0x1000, 0, 0);
    });
    std::vector<UINT> got;
    MSG message;
    // Five messages are posted. If WM_QUIT came back as an ordinary message, the count would reach
    // five and the comparison below would fail, instead of the loop waiting forever.
    while (got.size() < 5 && GetMessageA(&message, nullptr, 0, 0)) {
        got.push_back(message.message);
        EXPECT_EQ(message.wParam, message.message == WM_USER + 1   ? 1u
                                  : message.message == WM_USER + 2 ? 2u
                                  : message.message == WM_USER + 3 ? 3u
                                                                   : 0u);
    }
    worker.join();
    // The WM_QUIT posted as a thread message ends GetMessage like PostQuitMessage does.
    EXPECT_EQ(got, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3}));
    // Removes the message left behind the quit, so that the next GetMessageA meets only the quit
    // posted here with code 7.
    Pump();
    PostQuitMessage(7);
    ASSERT_FALSE(GetMessageA(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 7u);
}

TEST_F(MessageQueue, ASendFromAnotherThreadRunsOnTheOwnerAndReturnsItsResult) {
    HWND window = Make(WS_POPUP, 0, 0, 10, 10);
    DWORD uiThread = GetCurrentThreadId();
    std::atomic<DWORD> ranOn{0};
    Handler() = [&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
        if (message == WM_USER + 9) {
            ranOn = GetCurrentThreadId();
            *result = static_cast<LRESULT>(wParam * 2);
            return true;
        }
        return false;
    };
    std::atomic<LRESULT> answer{0};
    std::thread worker([&] {
        answer = SendMessageA(window, WM_USER + 9, 21, 0);
        // Posted only once the send has returned, so the loop below cannot end before the answer
        // is stored.
        PostMessageA(window, WM_USER + 10, 0, 0);
    });
    MSG message;
    // The sent message runs inside GetMessageA and is not returned by it; the loop only has to
    // keep calling. The handler doubles 21, so the worker receives 42.
    while (GetMessageA(&message, nullptr, 0, 0) && message.message != WM_USER + 10) {
        DispatchMessageA(&message);
    }
    worker.join();
    EXPECT_EQ(answer.load(), 42);
    EXPECT_EQ(ranOn.load(), uiThread);
}

TEST_F(MessageQueue, NestedModalLoopsRunUntilTheirOwnEnd) {
    HWND window = Make(WS_POPUP, 0, 0, 10, 10);
    std::vector<std::string> trace;
    Handler() = [&](HWND handle, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message == WM_USER + 1) {
            trace.push_back("enter");
            PostMessageA(handle, WM_USER + 2, 0, 0);
            PostMessageA(handle, WM_USER + 3, 0, 0);
            MSG inner;
            // On entry the queue holds WM_USER + 4, posted before the pump, then + 2 and + 3. This
            // loop therefore records "outer", then "inner", and breaks on + 3 before "leave" is
            // added.
            while (GetMessageA(&inner, nullptr, 0, 0)) {
                if (inner.message == WM_USER + 3) {
                    break; // the modal run ends
                }
                DispatchMessageA(&inner);
            }
            trace.push_back("leave");
        } else if (message == WM_USER + 2) {
            trace.push_back("inner");
        } else if (message == WM_USER + 4) {
            trace.push_back("outer");
        }
        return false;
    };
    PostMessageA(window, WM_USER + 1, 0, 0);
    PostMessageA(window, WM_USER + 4, 0, 0);
    Pump();
    EXPECT_EQ(trace, (std::vector<std::string>{"enter", "outer", "inner", "leave"}))
        << "the inner loop also runs what the outer one had queued, in queue order";
}

TEST_F(MessageQueue, AWorkerInvalidationWakesTheLoopAndRepaints) {
    HWND window = Make(WS_POPUP | WS_VISIBLE, 0, 0, 40, 40);
    Pump();
    int paints = 0;
    Handler() = [&](HWND, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message == WM_PAINT) {
            ++paints;
            // Quitting from within the paint ends the loop after the first repaint. If the
            // worker's invalidation failed to wake this thread, the loop would go on waiting.
            PostQuitMessage(0);
        }
        return false;
    };
    std::thread worker([&] {
        Sleep(20);
        RECT area{5, 5, 10, 10};
        InvalidateRect(window, &area, FALSE);
    });
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0)) {
        DispatchMessageA(&message);
    }
    worker.join();
    EXPECT_EQ(paints, 1);
    RECT left{};
    // GetUpdateRect returns FALSE when nothing is left to paint, so the repaint must have
    // validated the invalidated area.
    EXPECT_FALSE(GetUpdateRect(window, &left, FALSE));
}

TEST_F(MessageQueue, PeekFiltersAndLeavesMessagesWhenAskedTo) {
    HWND first = Make(WS_POPUP, 0, 0, 10, 10);
    HWND second = Make(WS_POPUP, 0, 0, 10, 10);
    Pump();
    PostMessageA(first, WM_USER + 1, 0, 0);
    PostMessageA(second, WM_USER + 2, 0, 0);
    MSG message;
    // The window filter passes over the earlier message for the first window. PM_NOREMOVE leaves
    // the match queued, which the next peek proves by finding it again by number.
    ASSERT_TRUE(PeekMessageA(&message, second, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_USER + 2);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    EXPECT_EQ(message.hwnd, second);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_USER + 1);
    EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_USER, WM_USER + 100, PM_REMOVE));
}

TEST_F(MessageQueue, RegisteredMessagesShareANumberPerNameIgnoringCase) {
    UINT tray = RegisterWindowMessageA("YourTrayCallbackMessage");
    // Registered messages are numbered from 0xC000 up, clear of the WM_USER range that window
    // classes use for themselves.
    EXPECT_GE(tray, 0xC000u);
    EXPECT_EQ(RegisterWindowMessageA("yourtraycallbackmessage"), tray);
    EXPECT_NE(RegisterWindowMessageA("AnotherMessage"), tray);
    EXPECT_EQ(RegisterWindowMessageA(""), 0u);
}

TEST_F(MessageQueue, PostingToAGoneWindowFails) {
    HWND window = Make(WS_POPUP, 0, 0, 10, 10);
    DestroyWindow(window);
    EXPECT_FALSE(PostMessageA(window, WM_USER, 0, 0));
    EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostThreadMessageA(0x7FFFFFF0, WM_USER, 0, 0));
}

TEST_F(MessageQueue, ASenderWaitingForAnotherThreadStillAnswersSendsToItself) {
    HWND mine = Make(WS_POPUP, 0, 0, 10, 10);
    Handler() = [](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message == WM_USER + 20) {
            *result = 5;
            return true;
        }
        return false;
    };
    std::atomic<HWND> theirs{nullptr};
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        // The worker's window answers a send by sending back to the UI thread's window.
        WNDCLASSA echoClass{};
        echoClass.lpszClassName = "Echo";
        // A window procedure is a plain function pointer, so this lambda cannot capture anything;
        // the window to send back to arrives in wParam instead.
        echoClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam,
                                   LPARAM lParam) -> LRESULT {
            if (message == WM_USER + 21) {
                return SendMessageA(reinterpret_cast<HWND>(wParam), WM_USER + 20, 0, 0) + 1;
            }
            return DefWindowProcA(window, message, wParam, lParam);
        };
        RegisterClassA(&echoClass);
        HWND window = CreateWindowExA(0, "Echo", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                      nullptr, nullptr);
        // Publishing the handle tells the UI thread that the window exists and can be sent to.
        theirs = window;
        MSG message;
        while (!stop && GetMessageA(&message, nullptr, 0, 0)) {
            DispatchMessageA(&message);
        }
        // A window can be destroyed only by the thread that created it, so the worker does this
        // itself before it ends.
        DestroyWindow(window);
    });
    while (theirs.load() == nullptr) {
        Sleep(1);
    }
    // While this send waits, the worker sends WM_USER + 20 back to this thread. The waiting call
    // has to run that message, or each thread would wait for the other. The handler answers 5 and
    // the worker adds 1, which gives 6.
    EXPECT_EQ(SendMessageA(theirs, WM_USER + 21, reinterpret_cast<WPARAM>(mine), 0), 6);
    stop = true;
    // The worker may be blocked in GetMessageA, where it cannot see the flag. This message wakes
    // it, and because stop was set first, the loop condition then ends the loop.
    PostMessageA(theirs, WM_NULL, 0, 0);
    worker.join();
}

namespace {

// What the UI thread saw: InSendMessage in the procedure, per message, and what its
// WH_CALLWNDPROC hook was told (1: the message came from this thread).
std::vector<std::pair<UINT, bool>> g_inSend;
std::vector<std::pair<UINT, WPARAM>> g_hookFromThisThread;
// Kept at namespace scope because the hook procedure is a plain function and needs the handle to
// pass calls on.
HHOOK g_sendHook = nullptr;

LRESULT RecordingSendHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* seen = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // Only the two messages under test are recorded, so other sends during a case do not disturb
    // the comparison.
    if (code == HC_ACTION && seen->message >= WM_USER + 30 && seen->message <= WM_USER + 31) {
        g_hookFromThisThread.emplace_back(seen->message, wParam);
    }
    return CallNextHookEx(g_sendHook, code, wParam, lParam);
}

// Must be called on the thread that owns the window: its loop is what serves the worker's send.
// WM_NULL is posted after the send has returned, so the loop ends only when the whole delivery is
// over.
void SendFromAnotherThread(HWND window, UINT message) {
    std::thread worker([&] {
        SendMessageA(window, message, 0, 0);
        PostMessageA(window, WM_NULL, 0, 0);
    });
    MSG got;
    while (GetMessageA(&got, nullptr, 0, 0) && got.message != WM_NULL) {
        DispatchMessageA(&got);
    }
    worker.join();
}

} // namespace

// WM_USER + 30 sends WM_USER + 31 to its own window on its own thread: a send from another
// thread counts for everything it runs, and for nothing after it.
TEST_F(MessageQueue, ASendFromAnotherThreadIsInSendMessageForAllItRunsAndOnlyThen) {
    constexpr UINT kOuter = WM_USER + 30;
    constexpr UINT kInner = WM_USER + 31;
    HWND window = Make(WS_POPUP, 0, 0, 10, 10);
    g_sendHook = SetWindowsHookExA(WH_CALLWNDPROC, RecordingSendHook, nullptr, 0);
    ASSERT_NE(g_sendHook, nullptr);
    Handler() = [](HWND handle, UINT message, WPARAM, LPARAM, LRESULT*) {
        if (message == kOuter || message == kInner) {
            g_inSend.emplace_back(message, InSendMessage() != FALSE);
        }
        if (message == kOuter) {
            SendMessageA(handle, kInner, 0, 0);
        }
        return false;
    };
    struct Case {
        const char* how;
        std::function<void()> deliver;
        std::vector<std::pair<UINT, bool>> inSend;
        std::vector<std::pair<UINT, WPARAM>> hook; // a dispatched post is not hooked
    };
    // In the second case kInner is sent by the window's own thread, yet it expects true and 0
    // because it runs inside the other thread's send. In the third, kOuter reaches the procedure
    // without passing the hook, so only kInner is recorded there.
    const Case cases[] = {
        {"sent by the window's thread",
         [&] { SendMessageA(window, kOuter, 0, 0); },
         {{kOuter, false}, {kInner, false}},
         {{kOuter, 1}, {kInner, 1}}},
        {"sent by another thread",
         [&] { SendFromAnotherThread(window, kOuter); },
         {{kOuter, true}, {kInner, true}},
         {{kOuter, 0}, {kInner, 0}}},
        {"posted and dispatched",
         [&] {
             PostMessageA(window, kOuter, 0, 0);
             Pump();
         },
         {{kOuter, false}, {kInner, false}},
         {{kInner, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        g_inSend.clear();
        g_hookFromThisThread.clear();
        c.deliver();
        EXPECT_EQ(g_inSend, c.inSend);
        EXPECT_EQ(g_hookFromThisThread, c.hook);
        // Checked after each delivery, so a mark left over from the other thread's send would show
        // up here.
        EXPECT_FALSE(InSendMessage());
    }
    UnhookWindowsHookEx(g_sendHook);
}

// The window outlives its thread and no other thread may destroy it, so the case runs in a
// process of its own and leaves nothing behind for the tests after it.
TEST_F(MessageQueue, ASendToAWindowWhoseThreadHasEndedAnswersZeroAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto sendToOrphan = [] {
        std::atomic<HWND> orphan{nullptr};
        std::thread worker([&] {
            WNDCLASSA answering{};
            answering.lpszClassName = "Answering";
            answering.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam,
                                       LPARAM lParam) -> LRESULT {
                return message == WM_USER ? 7 : DefWindowProcA(window, message, wParam, lParam);
            };
            RegisterClassA(&answering);
            HWND window = CreateWindowExA(0, "Answering", "", WS_POPUP, 0, 0, 1, 1, nullptr,
                                          nullptr, nullptr, nullptr);
            // The answer 7 proves that the window works while its thread lives, so the 0 printed
            // later comes from the thread having ended. Without that answer orphan stays null and
            // the line would begin with "window 0".
            if (SendMessageA(window, WM_USER, 0, 0) == 7) {
                orphan = window; // left behind when the thread ends
            }
        });
        worker.join();
        // EXPECT_EXIT matches its pattern against stderr, so the results are printed there for the
        // parent to check.
        std::fprintf(stderr, "window %d, send %d, post %d\n", IsWindow(orphan) ? 1 : 0,
                     static_cast<int>(SendMessageA(orphan, WM_USER, 0, 0)),
                     PostMessageA(orphan, WM_USER, 0, 0) ? 1 : 0);
        std::exit(0);
    };
    EXPECT_EXIT(sendToOrphan(), testing::ExitedWithCode(0), "window 1, send 0, post 0");
}

#ifndef NDEBUG
// Calls that reach a window's fields without a thread check of their own: a debug build stops
// when another thread makes them, instead of racing with the owner.
TEST_F(MessageQueue, ChangingAWindowFromAnotherThreadStopsADebugBuild) {
    // In this style the child runs the test again from its start, so it creates its own window
    // before reaching the statement that should stop it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    HWND window = Make(WS_POPUP, 0, 0, 10, 10);
    // The window belongs to the thread running the test, so a call made on this worker is always a
    // foreign one. The join keeps the process alive until the change has been tried.
    auto fromAnotherThread = [window](void (*change)(HWND)) {
        std::thread worker([&] { change(window); });
        worker.join();
    };
    // Each call has a child process to itself, so one stopping does not keep the next from being
    // tried.
    EXPECT_DEATH(fromAnotherThread([](HWND w) { ValidateRect(w, nullptr); }), "own thread");
    EXPECT_DEATH(fromAnotherThread([](HWND w) { SetPropA(w, "Name", w); }), "own thread");
    EXPECT_DEATH(fromAnotherThread([](HWND w) { EnableWindow(w, FALSE); }), "own thread");
}
#endif
