#pragma once

// What the presenting benchmarks share: programs on a test desktop (Xvfb + openbox), their
// processor time read from the kernel, their memory, and kestrune's main window found and
// clicked as a user would.

#include "tests/support/test_desktop.h"

#include <optional>
#include <string>
#include <sys/types.h>

// Processor time of every thread of a process so far (scheduler run time, in seconds, to the
// nanosecond); negative when the process is gone.
double ProcessCpuSeconds(pid_t pid);

// One process's memory as /proc/<pid>/smaps_rollup gives it, in KiB.
struct MemoryFigures {
    long rss = 0;
    long pss = 0;
    long privateClean = 0;
    long privateDirty = 0;
    long Private() const { return privateClean + privateDirty; }
};
std::optional<MemoryFigures> ReadMemory(pid_t pid);
// The process's private dirty memory (what it wrote itself, not pages of files only it maps)
// by mapping (a file's name, [heap], [stack], anonymous or the
// shared-memory segments), largest first, one "<KiB> <mapping>" a line, the first `lines`.
std::string PrivateByMapping(pid_t pid, int lines);

// kestrune started on the desktop with empty settings and no sound, its window shown and
// painted; the Details button's centre on the screen.
struct KestruneOnDesktop {
    CTestProcess* process = nullptr;
    unsigned long window = 0;
    ScreenRect collapsed;
    int detailsX = 0;
    int detailsY = 0;
};
std::optional<KestruneOnDesktop> StartKestrune(CTestDesktop& desktop, const std::string& program);

// A top-level window's place on the screen, asked of the server.
std::optional<ScreenRect> WindowPlace(const CTestDesktop& desktop, unsigned long window);
// Waits until the window's height is `height`; false after 10 s.
bool WaitForHeight(const CTestDesktop& desktop, unsigned long window, int height);
// The first mapped window of a process, waited for.
unsigned long WaitForWindowOf(const CTestDesktop& desktop, pid_t pid);
