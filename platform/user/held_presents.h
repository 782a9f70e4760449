#pragma once

// What a thread has drawn into its top-level surfaces during a paint pass and not yet shown.
// A window and its children paint one after another, each releasing its own context; showing
// each release on its own would cost the display a transfer per control. Instead the drawn
// areas are held per top-level window and presented together once nothing of that window's
// tree waits for painting. Drawing outside a pass (GetDC from a click, another thread's
// ReleaseDC) is shown at once.

#include "platform/base/win_types.h"

// Marks the calling thread as painting for the length of a scope; passes nest.
class PaintPassScope {
public:
    PaintPassScope();
    ~PaintPassScope();
    PaintPassScope(const PaintPassScope&) = delete;
    PaintPassScope& operator=(const PaintPassScope&) = delete;
};

// Whether the calling thread is inside a paint pass.
bool InPaintPass();
// Adds a drawn area (surface coordinates) of a top-level window of the calling thread.
void HoldPresent(HWND root, const RECT& surfaceArea);
// Presents every held window whose tree has nothing left to paint; with `all`, every held
// window (a loop that cannot paint the rest must not keep drawn pixels off the screen).
void PresentFinishedPaints(bool all);
// Presents what is held for one window now.
void PresentHeld(HWND root);
