#pragma once

#include "platform/base/win_types.h"

// Worker threads as kernel objects. A thread's handle is signalled when its function has
// returned; closing the handle does not stop the thread. Thread ids are small numbers given
// out by the layer, stable for the life of a thread and never reused within a process.
inline constexpr unsigned CREATE_SUSPENDED = 0x00000004u;
inline constexpr DWORD STILL_ACTIVE = 259;

using ThreadStartRoutine = unsigned (*)(void* argument);

// Starts `start(argument)` on a new thread, suspended when initFlags has CREATE_SUSPENDED.
// Returns the thread's handle as a number (0 on failure) and stores its id in *threadId.
UINT_PTR _beginthreadex(void* security, unsigned stackSize, ThreadStartRoutine start,
                        void* argument, unsigned initFlags, unsigned* threadId);

// Lowers the suspend count by one, starting the thread when it reaches zero. Returns the
// previous count, or 0xFFFFFFFF for a handle that names no thread.
DWORD ResumeThread(HANDLE thread);
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);

DWORD GetCurrentThreadId();
void Sleep(DWORD milliseconds);
