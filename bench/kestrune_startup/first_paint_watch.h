#pragma once

// The child side of the start-up benchmark: kestrune's own application object and modal run,
// watched from a second thread through the headless display, the way a user would see it.

#include <atomic>
#include <string>

struct WatchPlan {
    int reportFd = -1;              // one line per figure goes here
    int sweepSeconds = 20;          // how long the hidden window's sweep is measured
    std::atomic<bool> ended{false}; // the program's run is over; stop watching
};

// Waits for a top-level window whose client area shows the main window's painted gradient
// and says "painted"; then measures the process's CPU time over the span with the window
// shown ("cpu-shown <span s> <cpu s>"), closes the window (it hides, the sweep and the banner
// go on) and measures again ("cpu <span s> <cpu s>"); then sends the cancel command, which
// ends the program in order. Gives up, saying so, after 20 s without paint.
void WatchFirstPaint(WatchPlan& plan);

// The process's CPU time over `seconds` of sleep on the calling thread, as the line
// "<label> <span s> <cpu s>".
std::string MeasureCpu(const char* label, int seconds);
