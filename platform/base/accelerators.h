#pragma once

#include "platform/base/accelerator_table.h"
#include "platform/base/win_types.h"

// Accelerator tables loaded from the program's resources. A table lives until
// DestroyAcceleratorTable; the handles are checked, so a stale one fails instead of being
// read.
HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name);
// Copies at most `count` entries and returns how many were copied; with a null destination
// returns the table's number of entries. 0 for a handle that is not a live table.
int CopyAcceleratorTableA(HACCEL table, ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
