#include "platform/gdi/sys_colors.h"

#include "platform/gdi/gdi_object.h"

#include <array>
#include <atomic>

namespace {

using Table = std::array<COLORREF, kSysColorCount>;

// The XP light look ("Windows Standard" with the default blue theme's colours).
constexpr Table kStandard = {
    RGB(212, 208, 200), // scroll bar
    RGB(0, 78, 152),    // desktop
    RGB(0, 84, 227),    // active caption
    RGB(122, 150, 223), // inactive caption
    RGB(255, 255, 255), // menu
    RGB(255, 255, 255), // window
    RGB(0, 0, 0),       // window frame
    RGB(0, 0, 0),       // menu text
    RGB(0, 0, 0),       // window text
    RGB(255, 255, 255), // caption text
    RGB(212, 208, 200), // active border
    RGB(212, 208, 200), // inactive border
    RGB(128, 128, 128), // application workspace
    RGB(49, 106, 197),  // highlight
    RGB(255, 255, 255), // highlight text
    RGB(236, 233, 216), // button face
    RGB(172, 168, 153), // button shadow
    RGB(172, 168, 153), // grey text
    RGB(0, 0, 0),       // button text
    RGB(216, 228, 248), // inactive caption text
    RGB(255, 255, 255), // button highlight
    RGB(113, 111, 100), // 3D dark shadow
    RGB(241, 239, 226), // 3D light
    RGB(0, 0, 0),       // tooltip text
    RGB(255, 255, 225), // tooltip background
    RGB(181, 181, 181), // (unused index 25)
    RGB(0, 0, 128),     // hot-tracked item
    RGB(61, 149, 255),  // active caption gradient
    RGB(157, 185, 235), // inactive caption gradient
    RGB(49, 106, 197),  // menu highlight
    RGB(236, 233, 216), // menu bar
};

// The classic grey look of earlier systems.
constexpr Table kClassic = {
    RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 128, 128),
    RGB(192, 192, 192), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(0, 0, 0),       RGB(255, 255, 255), RGB(192, 192, 192), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(223, 223, 223), RGB(0, 0, 0),
    RGB(255, 255, 225), RGB(181, 181, 181), RGB(0, 0, 255),     RGB(16, 132, 208),
    RGB(181, 181, 181), RGB(0, 0, 128),     RGB(192, 192, 192),
};

std::atomic<int> g_scheme{static_cast<int>(SysColorScheme::WindowsStandard)};

} // namespace

DWORD GetSysColor(int index) {
    if (index < 0 || index >= kSysColorCount) {
        return 0;
    }
    const Table& table =
        g_scheme.load() == static_cast<int>(SysColorScheme::ClassicGrey) ? kClassic : kStandard;
    return table[static_cast<std::size_t>(index)];
}

HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= kSysColorCount) {
        return nullptr;
    }
    DrawingLock lock(DrawingMutex());
    static std::array<HANDLE, kSysColorCount> brushes{};
    HANDLE& slot = brushes[static_cast<std::size_t>(index)];
    if (!slot) {
        auto brush = std::make_shared<BrushObject>();
        brush->m_stock = true;
        brush->m_sysColorIndex = index;
        slot = InsertObject(brush);
    }
    return HandleCast<HBRUSH>(slot);
}

void SetSysColorScheme(SysColorScheme scheme) {
    g_scheme.store(static_cast<int>(scheme));
}

SysColorScheme GetSysColorScheme() {
    return static_cast<SysColorScheme>(g_scheme.load());
}
