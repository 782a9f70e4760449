#include "platform/base/kernel_object.h"

#include "platform/base/error_codes.h"
#include "platform/base/handles.h"
#include "platform/base/last_error.h"

#include <unordered_map>

namespace {

struct HandleTable {
    std::mutex lock;
    std::unordered_map<UINT_PTR, std::shared_ptr<KernelObject>> objects;
    UINT_PTR next = 0x1000;
};

HandleTable& Table() {
    static HandleTable table;
    return table;
}

} // namespace

bool KernelObject::Wait(DWORD timeoutMs) {
    std::unique_lock guard(m_lock);
    auto ready = [this] { return TryAcquireLocked(); };
    if (timeoutMs == INFINITE) {
        m_changed.wait(guard, ready);
        return true;
    }
    return m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), ready);
}

HANDLE RegisterKernelObject(std::shared_ptr<KernelObject> object) {
    auto& table = Table();
    std::lock_guard guard(table.lock);
    UINT_PTR value = table.next;
    table.next += 4;
    table.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle) {
    auto& table = Table();
    std::lock_guard guard(table.lock);
    auto found = table.objects.find(reinterpret_cast<UINT_PTR>(handle));
    if (found == table.objects.end()) {
        return nullptr;
    }
    return found->second;
}

BOOL CloseHandle(HANDLE handle) {
    std::shared_ptr<KernelObject> released;
    {
        auto& table = Table();
        std::lock_guard guard(table.lock);
        auto found = table.objects.find(reinterpret_cast<UINT_PTR>(handle));
        if (found == table.objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // The object may be destroyed here; do it outside the table's lock.
        released = std::move(found->second);
        table.objects.erase(found);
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
