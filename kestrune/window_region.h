#pragma once

#include "platform/afx/cwnd.h"

// Cuts the outermost pixel off every edge of the window: its region becomes the rectangle
// from (1, 1) to (width - 1, height - 1) of its window rectangle, redrawn at once. `cutFor`
// holds the size the region was last cut for; the cut is skipped while the size is the same,
// so that a window that cuts itself while painting does not paint for ever.
void CutWindowEdge(CWnd& window, SIZE& cutFor);
