#pragma once

// The control bars a frame lays out, and the window classes they and frames are made of.

#include "platform/afx/afx_wnd_class.h"
#include "platform/afx/control_bar.h"
#include "platform/afx/cstatus_bar.h"
#include "platform/afx/ctool_bar.h"
