#include "platform/gdi/system_metrics.h"

#include <atomic>

namespace {

// The screen's size as one word, so a reader never sees the width of one screen with the
// height of another. Aligned to its size, so that every compiler makes its loads and stores
// plain atomic instructions.
struct alignas(8) ScreenWord {
    LONG cx;
    LONG cy;
};
std::atomic<ScreenWord> g_screen{ScreenWord{1024, 768}};
static_assert(std::atomic<ScreenWord>::is_always_lock_free);

} // namespace

void SetScreenSize(int width, int height) {
    g_screen.store(ScreenWord{width > 0 ? width : 1, height > 0 ? height : 1});
}

SIZE ScreenSize() {
    ScreenWord now = g_screen.load();
    return SIZE{now.cx, now.cy};
}

// The XP look's frame metrics (caption 25 + 1 pixels, three-pixel fixed frames).
int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN:
        return g_screen.load().cx;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return g_screen.load().cy;
    case SM_CYFULLSCREEN:
        return g_screen.load().cy - 26;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 17;
    case SM_CYCAPTION:
        return 26;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
        return 75;
    case SM_CYMENU:
        return 20;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 25;
    case SM_CYSMCAPTION:
        return 18;
    case SM_CXSMSIZE:
    case SM_CYSMSIZE:
        return 17;
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE:
        return 19;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return 13;
    case SM_CXMIN:
        return 112;
    case SM_CYMIN:
        return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CMOUSEBUTTONS:
        return 3;
    default:
        return 0;
    }
}
