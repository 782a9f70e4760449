/*
 * Gives a window a region one pixel smaller on each side, made anew only after a size change.
 */
#include "kestrune/window_region.h"

#include "platform/gdi/regions.h"

void CutWindowEdge(CWnd& window, SIZE& cutFor) {
    CRect rect;
    window.GetWindowRect(&rect);
    if (rect.Width() == cutFor.cx && rect.Height() == cutFor.cy) {
        return;
    }
    cutFor = SIZE{rect.Width(), rect.Height()};
    // The system owns the region once it is set, so it is not deleted here.
    window.SetWindowRgn(::CreateRectRgn(1, 1, rect.Width() - 1, rect.Height() - 1), TRUE);
}
