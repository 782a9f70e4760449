/*
 * Supports tests that run a real modal dialog and judge it by its pixels. A test describes the
 * controls, hangs its binding and setup on the dialog as callbacks, then starts DoModal while a
 * script drives the input. During the script it finds a control's screen rectangle and reads a
 * snapshot at those same screen coordinates.
 */
#pragma once

// A small dialog on the headless display with the controls a widget test binds, and what the
// widget tests share: reading pixels, finding a caption's pixels.

#include "platform/afx/cdialog.h"
#include "platform/afx/cwinapp.h"
#include "platform/afx/data_exchange.h"
#include "platform/display/headless/headless_display.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/stock_fonts.h"
#include "platform/user/dialogs/dialog_api.h"
#include "tests/platform/user/dialogs/dialog_items.h"
#include "tests/platform/user/dialogs/modal_script.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace widget_test {

inline DialogDesc FixtureDialog(std::vector<DialogItemDesc> items, short cx = 180, short cy = 90) {
    DialogDesc dialog;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE;
    dialog.x = 10;
    dialog.y = 10;
    dialog.cx = cx;
    dialog.cy = cy;
    dialog.caption = "Widgets";
    dialog.font = {8, 0, false, kDialogFaceName};
    dialog.items = std::move(items);
    return dialog;
}

// A dialog whose controls the test binds in DoDataExchange and configures in OnInitDialog.
class CFixtureDialog : public CDialog {
public:
    explicit CFixtureDialog(const DialogDesc& desc) : CDialog(desc, nullptr) {}
    // Set both callbacks before DoModal, as they run while the dialog starts up; an empty one is
    // skipped.
    std::function<void(CDataExchange*)> m_exchange;
    std::function<void()> m_init;
    std::vector<int> m_commands;

protected:
    void DoDataExchange(CDataExchange* dx) override {
        CDialog::DoDataExchange(dx);
        if (m_exchange) {
            m_exchange(dx);
        }
    }
    BOOL OnInitDialog() override {
        // The base call comes first because it runs the data exchange, so m_init finds its
        // controls already bound.
        CDialog::OnInitDialog();
        if (m_init) {
            m_init();
        }
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // Keeps the low word, the control's id, and drops the notification code, so different
        // notifications from one control look alike here.
        m_commands.push_back(LOWORD(static_cast<DWORD>(wParam)));
        return CDialog::OnCommand(wParam, lParam);
    }
};

inline HeadlessDisplay& Screen() {
    return ModalScript::Screen();
}

inline RECT ScreenRectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

inline POINT CentreOf(const RECT& rect) {
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

inline COLORREF At(const Surface& shot, int x, int y) {
    return ColorRefFromPixel(shot.Pixel(x, y));
}

inline void SaveShot(const std::string& name) {
    std::filesystem::path dir = VELTRANE_ARTIFACTS_DIR;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(Screen().SaveSnapshot((dir / (name + ".png")).string())) << name;
}

// The smallest rectangle holding every pixel of `area` for which `inside` holds, or an empty
// rectangle.
template <class Pick>
RECT BoundsOf(const std::function<COLORREF(int, int)>& pixel, const RECT& area, Pick inside) {
    // Starts inside out so that the first hit sets all four sides. With area.left 4 and area.right
    // 60, a lone hit at x = 10 gives left min(60, 10) = 10 and right max(3, 11) = 11, one pixel
    // wide with right exclusive.
    RECT bounds{area.right, area.bottom, area.left - 1, area.top - 1};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (inside(pixel(x, y), x, y)) {
                bounds.left = std::min<LONG>(bounds.left, x);
                bounds.top = std::min<LONG>(bounds.top, y);
                bounds.right = std::max<LONG>(bounds.right, x + 1);
                bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
            }
        }
    }
    // Without a hit, right stays below left. Testing the width is enough, since any hit widens
    // both directions.
    if (bounds.right <= bounds.left) {
        return RECT{0, 0, 0, 0};
    }
    return bounds;
}

inline bool IsDark(COLORREF colour) {
    // The channels are summed: grey 66 gives 198 and is dark, grey 67 gives 201 and is not.
    return GetRValue(colour) + GetGValue(colour) + GetBValue(colour) < 200;
}

} // namespace widget_test
