/*
 * Keeps waitable objects in one process-wide handle table and implements waiting on them and
 * closing their handles. RegisterKernelObject inserts an object; WaitForSingleObject looks it up
 * and blocks in KernelObject::Wait until the derived class's TryAcquireLocked succeeds or time
 * runs out. A lookup shares ownership, so closing the handle during a wait does not destroy the
 * object under the waiter.
 */
#include "platform/base/kernel_object.h"

#include "platform/base/error_codes.h"
#include "platform/base/handle_table.h"
#include "platform/base/handles.h"
#include "platform/base/last_error.h"

namespace {

HandleTable<HANDLE, KernelObject>& Table() {
    static HandleTable<HANDLE, KernelObject> table(HandleKind::KernelObject);
    return table;
}

} // namespace

bool KernelObject::Wait(DWORD timeoutMs) {
    std::unique_lock guard(m_lock);
    // Runs with m_lock held, before the first sleep and after each wake-up, so a timeout of 0 is a
    // plain poll. A true result has already consumed an auto-reset signal.
    auto ready = [this] { return TryAcquireLocked(); };
    // INFINITE needs its own path: taken as milliseconds, 0xFFFFFFFF would end after about 49.7
    // days.
    if (timeoutMs == INFINITE) {
        m_changed.wait(guard, ready);
        return true;
    }
    return m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), ready);
}

HANDLE RegisterKernelObject(std::shared_ptr<KernelObject> object) {
    HANDLE handle = Table().Insert(std::move(object));
    if (handle == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    }
    return handle;
}

std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle) {
    return Table().Find(handle);
}

BOOL CloseHandle(HANDLE handle) {
    // The object may be destroyed here, outside the table's lock.
    if (Table().Remove(handle) == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs) {
    auto object = FindKernelObject(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return object->Wait(timeoutMs) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}
