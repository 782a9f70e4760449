#pragma once

#include "platform/base/win_types.h"

struct SECURITY_ATTRIBUTES;

// Events: a manual-reset event stays signalled until reset and releases every waiter; an
// auto-reset event releases one waiter and resets itself. Names are not supported: only the
// programs' unnamed events exist, so a name is refused with ERROR_NOT_SUPPORTED.
HANDLE CreateEventA(SECURITY_ATTRIBUTES* attributes, BOOL manualReset, BOOL initialState,
                    LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
