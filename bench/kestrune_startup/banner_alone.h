#pragma once

// The animated banner on its own, as the main window holds it but without the sweep or the
// rest of the window: resource 168 played in a static control of a plain window on the
// headless display. Measures the process's CPU time while the window is shown and while it is
// hidden, and says "banner-shown <span s> <cpu s>" and "banner-hidden <span s> <cpu s>".
int RunBannerAlone(int reportFd, int seconds);
