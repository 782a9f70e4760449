/*
 * Implements events as kernel objects holding one signalled flag. CreateEventA registers an
 * EventObject and returns its handle; SetEvent and ResetEvent look it up and change the flag,
 * while waiting goes through KernelObject::Wait, which calls TryAcquireLocked. After construction
 * the flag is read and written under the base class's m_lock.
 */
#include "platform/base/events.h"

#include "platform/base/error_codes.h"
#include "platform/base/kernel_object.h"
#include "platform/base/last_error.h"

namespace {

class EventObject final : public KernelObject {
public:
    EventObject(bool manualReset, bool signalled)
        : m_manualReset(manualReset), m_signalled(signalled) {}

    void Set() {
        std::lock_guard guard(m_lock);
        m_signalled = true;
        // Every waiter wakes and retries; for an auto-reset event the first to retake the lock
        // clears the flag and the rest go back to waiting.
        NotifyAllLocked();
    }
    void Reset() {
        std::lock_guard guard(m_lock);
        m_signalled = false;
    }

protected:
    bool TryAcquireLocked() override {
        if (!m_signalled) {
            return false;
        }
        if (!m_manualReset) {
            m_signalled = false;
        }
        return true;
    }

private:
    const bool m_manualReset;
    bool m_signalled;
};

std::shared_ptr<EventObject> FindEvent(HANDLE event) {
    // The cast makes a live handle of another kernel object, such as a thread, fail like a stale
    // one.
    auto found = FindKernelObjectAs<EventObject>(event);
    if (!found) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return found;
}

} // namespace

HANDLE CreateEventA(SECURITY_ATTRIBUTES*, BOOL manualReset, BOOL initialState, LPCSTR name) {
    if (name != nullptr && name[0] != '\0') {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    return RegisterKernelObject(
        std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event) {
    auto found = FindEvent(event);
    if (!found) {
        return FALSE;
    }
    found->Set();
    return TRUE;
}

BOOL ResetEvent(HANDLE event) {
    auto found = FindEvent(event);
    if (!found) {
        return FALSE;
    }
    found->Reset();
    return TRUE;
}
