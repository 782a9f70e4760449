#pragma once

#include "platform/base/win_types.h"

// The calling thread's last-error code: set by a layer call that fails (and by the few that
// document it on success), read by the caller right after.
DWORD GetLastError();
void SetLastError(DWORD code);
