/*
 * Creates semaphore handles whose optional name is held through a marker. The marker is acquired
 * first and then moved into the object behind the handle, so the name's hold lasts as long as that
 * object. A null or empty name skips the marker and gives a plain semaphore.
 */
#include "platform/shell/named_semaphore.h"

#include "platform/base/error_codes.h"
#include "platform/base/kernel_object.h"
#include "platform/base/last_error.h"
#include "platform/shell/running_marker.h"

namespace {

// The handle table owns this object, so CloseHandle (or the end of the process) destroys the
// marker and releases the name.
class SemaphoreObject final : public KernelObject {
public:
    SemaphoreObject(LONG initial, CRunningMarker marker)
        : m_count(initial), m_marker(std::move(marker)) {}

protected:
    // A count of 0 refuses the wait; otherwise one is taken, so an initial count of 2 lets two
    // waits through.
    bool TryAcquireLocked() override {
        if (m_count == 0) {
            return false;
        }
        --m_count;
        return true;
    }

private:
    LONG m_count;
    CRunningMarker m_marker;
};

} // namespace

HANDLE CreateSemaphoreA(SECURITY_ATTRIBUTES*, LONG initialCount, LONG maximumCount, LPCSTR name) {
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    CRunningMarker marker;
    DWORD error = ERROR_SUCCESS;
    if (name != nullptr && name[0] != '\0') {
        CRunningMarker::Result result = marker.Acquire(name);
        if (result == CRunningMarker::Result::Failed) {
            SetLastError(marker.Error());
            return nullptr;
        }
        // Not a failure: the handle is still created, and the code is kept for the end.
        if (result == CRunningMarker::Result::AlreadyExists) {
            error = ERROR_ALREADY_EXISTS;
        }
    }
    HANDLE handle =
        RegisterKernelObject(std::make_shared<SemaphoreObject>(initialCount, std::move(marker)));
    if (handle == nullptr) {
        return nullptr;
    }
    // Set last so that registration cannot overwrite it; a plain success clears any older error.
    SetLastError(error);
    return handle;
}
