#pragma once

#include "platform/base/win_types.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

// A waitable object of the layer (a thread or an event) reached through a HANDLE. The handle
// table keeps objects alive while a handle names them; a running thread also keeps its own
// object alive, so closing the handle of a running thread does not end or free it.
class KernelObject {
public:
    virtual ~KernelObject() = default;

    // Waits until the object is signalled or the timeout (ms, INFINITE for none) passes.
    // Returns true when signalled. An auto-reset event is consumed by a successful wait.
    bool Wait(DWORD timeoutMs);

protected:
    // Called with m_lock held: is the object signalled, and consume the signal if it is.
    virtual bool TryAcquireLocked() = 0;
    void NotifyAllLocked() { m_changed.notify_all(); }

    std::mutex m_lock;

private:
    std::condition_variable m_changed;
};

// The kernel objects' handle table (handle_table.h). Registering gives null, with
// ERROR_NOT_ENOUGH_MEMORY, when the table is full.
HANDLE RegisterKernelObject(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle);

template <typename T> std::shared_ptr<T> FindKernelObjectAs(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(FindKernelObject(handle));
}
