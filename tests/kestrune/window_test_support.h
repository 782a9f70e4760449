#pragma once

// What the tests of kestrune's windows share: the headless desktop, screenshots under the
// build's artifacts folder, and reading what a modal window shows.

#include "platform/afx/cwinapp.h"
#include "platform/display/headless/headless_display.h"
#include "platform/gdi/surface.h"
#include "platform/user/dialogs/dialog_api.h"
#include "platform/user/position_api.h"
#include "platform/user/window_api.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace window_test {

inline std::string TextOf(HWND window) {
    char buffer[256] = {};
    GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
}

inline std::string ItemText(HWND dialog, int id) {
    return TextOf(GetDlgItem(dialog, id));
}

inline RECT ScreenRectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

inline POINT CentreOf(const RECT& rect) {
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// A point of the window's client area on the screen.
inline POINT OnScreen(HWND window, int x, int y) {
    POINT point{x, y};
    ClientToScreen(window, &point);
    return point;
}

inline COLORREF ScreenColour(HeadlessDisplay& screen, POINT point) {
    return ColorRefFromPixel(screen.Snapshot().Pixel(point.x, point.y));
}

// Saves the screen as <artifacts>/<name>.png for a person to look at.
inline void SaveScreenshot(HeadlessDisplay& screen, const std::string& name) {
    std::filesystem::path dir = VELTRANE_ARTIFACTS_DIR;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(screen.SaveSnapshot((dir / (name + ".png")).string())) << name;
}

// A message box as the test found it.
struct MessageBoxSeen {
    std::string caption;
    std::string text;
    HICON icon = nullptr;
};

inline MessageBoxSeen ReadMessageBox(HWND box) {
    MessageBoxSeen seen;
    seen.caption = TextOf(box);
    seen.text = ItemText(box, 0xFFFF);
    seen.icon = reinterpret_cast<HICON>(SendDlgItemMessageA(box, 0x14, STM_GETICON, 0, 0));
    return seen;
}

} // namespace window_test
