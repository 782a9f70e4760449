#pragma once

// The desktop of one test process: Xvfb with openbox, started on first use (before the layer
// opens its display) and pointed at by this process's environment. It lives until the
// process ends, after the layer's display is gone.

#include "tests/support/test_desktop.h"

CTestDesktop& Session();
// False (with the reason in Session().Error()) when the desktop did not come up.
bool SessionRunning();
