#pragma once

#include "platform/base/win_types.h"

struct SECURITY_ATTRIBUTES;

// A semaphore, and with a name the marker of a running copy: the name is held by the process
// that created it first until that handle is closed or the process ends, however it ends (see
// CRunningMarker). A create that finds the name held, in this process or another, gives a
// handle all the same with ERROR_ALREADY_EXISTS as the last error; that handle holds nothing,
// and closing it leaves the first one's hold alone. Beyond the name nothing is shared between
// processes: each handle keeps its own count, and a wait on it takes one from that count.
//
// attributes are ignored. Counts outside 0 <= initial <= maximum, 0 < maximum give
// ERROR_INVALID_PARAMETER; a name no marker can have (too long) ERROR_INVALID_NAME; a marker
// folder that cannot be made private ERROR_ACCESS_DENIED. CloseHandle releases the name.
HANDLE CreateSemaphoreA(SECURITY_ATTRIBUTES* attributes, LONG initialCount, LONG maximumCount,
                        LPCSTR name);
