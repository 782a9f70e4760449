#pragma once

// Where kestrune's main window shows its client area on a picture of the screen: its first row
// is the gradient's top colour, RGB(244, 243, 238), from the client's left edge on (the banner
// begins 31 pixels in), with the frame to its left and above.

#include "tests/support/test_desktop.h"

#include <cstdint>
#include <optional>
#include <utility>

inline constexpr std::uint32_t kGradientTop = 0xFFF4F3EEu;

// The client area's top left inside the window's rectangle, or nothing while it is not drawn.
inline std::optional<std::pair<int, int>> FindClientOrigin(const Surface& screen,
                                                           const ScreenRect& window) {
    for (int y = window.y; y < window.y + window.height / 2; ++y) {
        for (int x = window.x; x < window.x + 12; ++x) {
            if (!screen.Contains(x + 20, y) || !screen.Contains(x - 1, y - 1)) {
                continue;
            }
            bool run = true;
            for (int i = 0; i < 20 && run; ++i) {
                run = screen.Pixel(x + i, y) == kGradientTop;
            }
            if (run && screen.Pixel(x - 1, y) != kGradientTop &&
                screen.Pixel(x, y - 1) != kGradientTop) {
                return std::pair{x, y};
            }
        }
    }
    return std::nullopt;
}
