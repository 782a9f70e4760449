#pragma once

// The desktop of one test process: Xvfb with openbox, started on first use and pointed at by
// this process's environment, with the layer's display opened on it and installed. The desktop
// lives until the process ends, after the layer's display is gone.

#include "tests/support/test_desktop.h"

CTestDesktop& Session();
// False when the desktop did not come up (the reason in Session().Error()) or the layer's
// display could not open on it.
bool SessionRunning();
