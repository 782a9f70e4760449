// Sending a message, and the rules of sending across threads.
//
//   case                                   what happens
//   window of the calling thread           its procedure runs at once, after the thread's
//   (or of none: the desktop)              WH_CALLWNDPROC hooks; no queue is involved
//   window of another thread               the send is queued on that thread's queue, the
//                                          thread is woken, and the sender waits for the answer
//   the sender, while it waits             runs the sends other threads make to it (so a
//                                          receiver that sends back does not deadlock) and
//                                          serves its watched descriptors; it takes no posted
//                                          message, input, paint or timer
//   the receiver                           runs waiting sends, oldest first, at the start of
//                                          every pass of GetMessageA, PeekMessageA and
//                                          WaitMessage, before any posted message, and while it
//                                          waits on a send of its own
//   receiver's thread has ended            the send returns 0 at once; a send queued before the
//                                          thread ended, and not yet run, is answered with 0
//   window destroyed before its send runs  the send is answered with 0
//
// Send depth counts the sends from other threads that the thread is running now: running one
// raises it, and a send that arrives while the thread waits on its own send inside one nests
// (depth 2, and so on). While it is above 0, InSendMessage is TRUE and the thread's hooks are
// told the message came from another thread (wParam 0), also for the sends the procedure
// makes to the thread's own windows meanwhile. The hooks that run are always the receiving
// thread's, on the receiving thread.

#include "platform/base/threads.h"
#include "platform/user/message_api.h"
#include "platform/user/message_dispatch.h"
#include "platform/user/thread_queue.h"
#include "platform/user/thread_wait.h"
#include "platform/user/ui_thread_state.h"
#include "platform/user/window_api.h"
#include "platform/user/window_object.h"

namespace {

// Counts one send from another thread for as long as it runs.
class IncomingSendScope {
public:
    explicit IncomingSendScope(UiThreadState& state) : m_state(state) { ++m_state.sendDepth; }
    ~IncomingSendScope() { --m_state.sendDepth; }
    IncomingSendScope(const IncomingSendScope&) = delete;
    IncomingSendScope& operator=(const IncomingSendScope&) = delete;

private:
    UiThreadState& m_state;
};

// Queues the send for the receiver and waits for its answer; false when the receiver's thread
// has ended.
bool SendAndWait(ThreadQueue& receiver, const std::shared_ptr<SentMessage>& sent) {
    if (!receiver.QueueSend(sent)) {
        return false;
    }
    ThreadQueue& own = *sent->sender;
    for (;;) {
        RunIncomingSends();
        if (own.IsAnswered(*sent)) {
            return true;
        }
        WaitForWork(nullptr, -1);
    }
}

} // namespace

bool RunIncomingSends() {
    ThreadQueue& queue = CurrentQueue();
    UiThreadState& state = CurrentThreadState();
    bool ranAny = false;
    while (std::shared_ptr<SentMessage> sent = queue.TakeSent()) {
        LRESULT result = 0;
        {
            IncomingSendScope counted(state);
            result =
                CallProcedureWithHooks(sent->window, sent->message, sent->wParam, sent->lParam);
        }
        sent->sender->CompleteSend(*sent, result);
        ranAny = true;
    }
    return ranAny;
}

LRESULT CallProcedureWithHooks(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    RunCallWndProcHooks(window, message, wParam, lParam);
    // The procedure is read after the hooks: a hook may just have subclassed the window.
    auto target = FindWindowObject(window);
    if (!target) {
        return 0;
    }
    WNDPROC procedure = target->procedure;
    if (procedure == nullptr) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return procedure(window, message, wParam, lParam);
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto target = CheckWindow(window);
    if (!target) {
        return 0;
    }
    if (target->threadId == 0 || target->threadId == GetCurrentThreadId()) {
        return CallProcedureWithHooks(window, message, wParam, lParam);
    }
    auto sent = std::make_shared<SentMessage>();
    sent->sender = CurrentQueueShared();
    sent->window = window;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    if (!SendAndWait(*target->queue, sent)) {
        return 0;
    }
    return sent->result; // written before `done` under the sender's lock
}

BOOL InSendMessage() {
    return CurrentThreadState().sendDepth > 0 ? TRUE : FALSE;
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam) {
    if (procedure == nullptr) {
        return 0;
    }
    return procedure(window, message, wParam, lParam);
}
