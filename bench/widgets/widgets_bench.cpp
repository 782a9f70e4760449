// The flat buttons' cost: one CXPButton paint (the off-screen build and its copy), and a full
// repaint of the main window's template dressed with the flat buttons and transparent labels,
// next to the same window in the standard controls, on the headless display.
//
//   build/bin/widgets_bench
#include "kestrune/resources/kestrune_ids.h"
#include "platform/afx/cdialog.h"
#include "platform/afx/cwinapp.h"
#include "platform/afx/cwindow_dc.h"
#include "platform/afx/data_exchange.h"
#include "platform/display/headless/headless_display.h"
#include "platform/user/message_api.h"
#include "widgets/transparent_static.h"
#include "widgets/xp_button.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kButtons[] = {IDC_DETAILS,  IDC_CLOSE, IDC_STOP,      IDC_START,
                            IDC_DEFAULTS, IDC_SET,   IDC_STOP_TEST, IDC_TEST_SOUND};
constexpr int kLabels[] = {IDC_RUN_AT_STARTUP_LABEL,
                           IDC_SOUND_TEST_LABEL,
                           IDC_SOUND_SETTINGS_LABEL,
                           IDC_STEP_LABEL,
                           IDC_DELAY_LABEL,
                           IDC_HZ_LABEL,
                           IDC_TO_LABEL,
                           IDC_FREQUENCY_LABEL,
                           IDC_NOTICE};

// Dialog 102 painting the main window's gradient under its controls.
class CGradientWindow : public CDialog {
public:
    CGradientWindow() : CDialog(IDD_SWEEPER_DIALOG) {}

protected:
    void OnPaint() override {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        for (int y = 0; y <= 370; ++y) {
            dc.FillSolidRect(
                0, y, client.Width(), 1,
                RGB(244 + (-24 * y) / 371, 243 + (-28 * y) / 371, 238 + (-54 * y) / 371));
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGradientWindow, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

// Its eight buttons and nine labels bound as Button and Label.
template <class Button, class Label> class CMainWindowLike : public CGradientWindow {
public:
    Button m_buttons[8];
    Label m_labels[9];

protected:
    void DoDataExchange(CDataExchange* dx) override {
        for (int i = 0; i < 9; ++i) {
            DDX_Control(dx, kLabels[i], m_labels[i]);
        }
        for (int i = 0; i < 8; ++i) {
            DDX_Control(dx, kButtons[i], m_buttons[i]);
        }
    }
};

using CStandardWindow = CMainWindowLike<CButton, CStatic>;
using CDressedWindow = CMainWindowLike<CXPButton, CTransparentStatic>;

void EnsureDisplay() {
    static bool installed = [] {
        InstallDisplay(CreateHeadlessDisplay());
        return true;
    }();
    (void)installed;
}

void Drain() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&message);
    }
}

// Erases, paints the window and every child, as after being uncovered.
template <class Window> void BM_FullRepaint(benchmark::State& state) {
    EnsureDisplay();
    CWinApp app("widgets_bench");
    Window window;
    window.Create(IDD_SWEEPER_DIALOG);
    // Expanded, so that every control is on screen.
    window.SetWindowPos(nullptr, 0, 0, 420, 460, SWP_NOMOVE | SWP_NOZORDER);
    for (int id : {IDC_SET, IDC_DEFAULTS, IDC_TEST_SOUND, IDC_STOP_TEST}) {
        window.GetDlgItem(id)->ShowWindow(SW_SHOW);
    }
    Drain();
    for (auto _ : state) {
        window.RedrawWindow(nullptr, nullptr,
                            RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    window.DestroyWindow();
    Drain();
}

// One button's paint: DrawItem into a window context, the off-screen build and its copy.
void BM_XPButtonPaint(benchmark::State& state) {
    EnsureDisplay();
    CWinApp app("widgets_bench");
    CDressedWindow window;
    window.Create(IDD_SWEEPER_DIALOG);
    Drain();
    CXPButton& button = window.m_buttons[1]; // the default button, "닫기"
    CClientDC dc(&button);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = IDC_CLOSE;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = ODS_DEFAULT;
    item.hwndItem = button.m_hWnd;
    item.hDC = dc.m_hDC;
    button.GetClientRect(&item.rcItem);
    for (auto _ : state) {
        button.DrawItem(&item);
    }
    window.DestroyWindow();
    Drain();
}

} // namespace

BENCHMARK(BM_XPButtonPaint)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_FullRepaint, CStandardWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_FullRepaint, CDressedWindow)->Unit(benchmark::kMicrosecond);
