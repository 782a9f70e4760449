/*
 * Carries texts between threads through a locked list and an eventfd. Tell appends a text and then
 * raises the eventfd's counter; the watch on the serving thread sees it readable and runs
 * ShowPending, which takes the whole list and reports it in order.
 */
#include "kestrune/sound_trouble_relay.h"

#include "platform/user/thread_watch.h"

#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

CSoundTroubleRelay::CSoundTroubleRelay(IErrorReporter& reporter)
    : m_reporter(reporter), m_wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

CSoundTroubleRelay::~CSoundTroubleRelay() {
    // The watch goes before the descriptor it polls is closed, and its callback uses this object.
    if (m_watch != 0) {
        RemoveThreadWatch(m_watch);
    }
    if (m_wake >= 0) {
        close(m_wake);
    }
}

void CSoundTroubleRelay::ServeOnThisThread() {
    m_watch = AddThreadWatch(
        m_wake, [] { return static_cast<short>(POLLIN); }, [this] { ShowPending(); });
}

void CSoundTroubleRelay::Tell(const std::string& text) {
    {
        std::lock_guard lock(m_lock);
        m_pending.push_back(text);
    }
    const std::uint64_t one = 1;
    ssize_t ignored = write(m_wake, &one, sizeof one);
    (void)ignored;
}

void CSoundTroubleRelay::ShowPending() {
    std::uint64_t count = 0;
    // One read resets the counter, however many writes it gathered. It comes before the swap so
    // that a text added after the swap still has its own wake-up due; at worst a wake-up finds the
    // list empty.
    ssize_t ignored = read(m_wake, &count, sizeof count);
    (void)ignored;
    std::vector<std::string> texts;
    {
        std::lock_guard lock(m_lock);
        texts.swap(m_pending);
    }
    // Shown without the lock: each box runs a modal loop, and the sound may have more to say.
    for (const std::string& text : texts) {
        m_reporter.ReportError(text);
    }
}
