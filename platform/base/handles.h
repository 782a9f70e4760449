#pragma once

#include "platform/base/win_types.h"

// Waiting for and closing the layer's kernel objects (threads and events).
inline constexpr DWORD INFINITE = 0xFFFFFFFFu;
inline constexpr DWORD WAIT_OBJECT_0 = 0x00000000u;
inline constexpr DWORD WAIT_TIMEOUT = 0x00000102u;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

// WAIT_OBJECT_0 when the object is signalled within the timeout, WAIT_TIMEOUT when not,
// WAIT_FAILED (last error ERROR_INVALID_HANDLE) for a handle that names no object.
DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs);

// Forgets the handle. A thread keeps running and an event stays alive for other handles'
// waiters; only the name goes away.
BOOL CloseHandle(HANDLE handle);
