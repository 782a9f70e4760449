#pragma once

// The child side of the start-up benchmark: kestrune's own application object and modal run,
// watched from a second thread through the headless display, the way a user would see it.

#include <atomic>

struct WatchPlan {
    int reportFd = -1;              // one line per figure goes here
    int sweepSeconds = 20;          // how long the hidden window's sweep is measured
    std::atomic<bool> ended{false}; // the program's run is over; stop watching
};

// Waits for a top-level window whose client area shows the main window's painted gradient
// and says "painted"; then closes the window (it hides, the sweep goes on), measures the
// process's CPU time over the span and says "cpu <span s> <cpu s>"; then sends the cancel
// command, which ends the program in order. Gives up, saying so, after 20 s without paint.
void WatchFirstPaint(WatchPlan& plan);
