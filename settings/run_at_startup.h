#pragma once

#include "tone/error_reporter.h"

// The program's start with the desktop: the value "Veltrane Startup" under the Run key,
// holding the program's full path. The program counts as started with the desktop whenever
// the value exists, whatever its data.
bool IsRunAtStartup();
// Makes sure the settings keys exist first (their message may appear here too). Switching on
// reports "Cannot set program run on startup" when the value cannot be written; switching off
// when the value is already gone says nothing.
void SetRunAtStartup(IErrorReporter& reporter, bool on);
