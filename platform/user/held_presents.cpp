/*
 * Gathers the surface areas drawn for each top-level window of the calling thread and transfers
 * them to the display later. HoldPresent merges an area into its root's entry;
 * PresentFinishedPaints and PresentHeld take entries out of the list and hand them to
 * PresentAreas. The list and the pass depth live in the thread's own state, so nothing is locked
 * here.
 */
#include "platform/user/held_presents.h"

#include "platform/gdi/region.h"
#include "platform/user/paint_internal.h"
#include "platform/user/ui_thread_state.h"

#include <algorithm>

namespace {

// Past this many rectangles one transfer of their bounds is cheaper than one per rectangle.
constexpr std::size_t kMostRects = 16;

void Present(const HeldPresent& held) {
    std::vector<RECT> rects = held.area.Rects();
    // Sixteen rectangles go out one by one; seventeen collapse into their bounding rectangle.
    if (rects.size() > kMostRects) {
        rects = {held.area.Bounds()};
    }
    PresentAreas(held.root, rects);
}

} // namespace

PaintPassScope::PaintPassScope() {
    // Counted rather than flagged: when a nested pass ends the depth goes from 2 to 1, and
    // InPaintPass stays true.
    ++CurrentThreadState().paintPassDepth;
}

PaintPassScope::~PaintPassScope() {
    --CurrentThreadState().paintPassDepth;
}

bool InPaintPass() {
    return CurrentThreadState().paintPassDepth > 0;
}

void HoldPresent(HWND root, const RECT& surfaceArea) {
    std::vector<HeldPresent>& held = CurrentThreadState().heldPresents;
    auto found = std::find_if(held.begin(), held.end(),
                              [root](const HeldPresent& entry) { return entry.root == root; });
    if (found == held.end()) {
        held.push_back(HeldPresent{root, Region(surfaceArea)});
    } else {
        found->area.Unite(surfaceArea);
    }
}

void PresentFinishedPaints(bool all) {
    std::vector<HeldPresent>& held = CurrentThreadState().heldPresents;
    if (held.empty()) {
        return;
    }
    // Taken out first: presenting reaches the display, which may call back into the layer.
    std::vector<HeldPresent> due;
    std::vector<HeldPresent> kept;
    for (HeldPresent& entry : held) {
        // Of two held roots, one finished and one with a child still to paint, the first is due
        // and the second kept; `all` makes both due.
        bool ready = all || !TreeNeedsPaint(entry.root);
        (ready ? due : kept).push_back(std::move(entry));
    }
    held = std::move(kept);
    for (const HeldPresent& entry : due) {
        Present(entry);
    }
}

void PresentHeld(HWND root) {
    std::vector<HeldPresent>& held = CurrentThreadState().heldPresents;
    auto found = std::find_if(held.begin(), held.end(),
                              [root](const HeldPresent& entry) { return entry.root == root; });
    if (found == held.end()) {
        return;
    }
    // Moved out and erased before presenting, so an area held for this window during the transfer
    // starts a new entry.
    HeldPresent entry = std::move(*found);
    held.erase(found);
    Present(entry);
}
