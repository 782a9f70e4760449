// Measuring and drawing every item of kestrune's File popup: in the XP look (the conversion
// that runs as the popup opens, each item's size request and each item's painting) next to the
// layer's own standard look of the same popup (its layout and painting), in one run.

#include "bench/support/memory_dc.h"
#include "kestrune/resources/kestrune_ids.h"
#include "platform/afx/afx_resource_handle.h"
#include "platform/afx/afx_wnd_class.h"
#include "platform/afx/cwnd.h"
#include "platform/display/headless/headless_display.h"
#include "platform/gdi/gdi.h"
#include "platform/menu/menu_paint.h"
#include "xplook/menu_conversion.h"
#include "xplook/menu_item_messages.h"
#include "xplook/menu_painting.h"
#include "xplook/menu_window_mark.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kCanvasWidth = 200;
constexpr int kCanvasHeight = 200;

// The owner of the menus: a marked window with menu 129, as kestrune's main window is.
struct Owner {
    Owner() {
        bar = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MENU_BAR));
        window.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 300, 200, nullptr, bar);
        MarkMenuWindow(&window, TRUE);
    }
    ~Owner() { window.DestroyWindow(); }
    HMENU File() const { return GetSubMenu(bar, 0); }
    CWnd window;
    HMENU bar = nullptr;
};

Owner& TheOwner() {
    static Owner owner;
    return owner;
}

void BM_XPLookFilePopup(benchmark::State& state) {
    Owner& owner = TheOwner();
    HMENU file = owner.File();
    MemoryDc canvas(kCanvasWidth, kCanvasHeight);
    // The menu layer hands the owner each item's id and data word from its own copy of the
    // menu; they are read once here, as the conversion writes the same words every time.
    ConvertMenu(&owner.window, file, TRUE, FALSE);
    std::vector<MENUITEMINFOA> items(static_cast<std::size_t>(GetMenuItemCount(file)));
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].cbSize = kMenuItemInfoSize32;
        items[i].fMask = MIIM_ID | MIIM_DATA;
        GetMenuItemInfoA(file, static_cast<UINT>(i), TRUE, &items[i]);
    }
    for (auto _ : state) {
        ConvertMenu(&owner.window, file, TRUE, FALSE);
        int top = 0;
        for (const MENUITEMINFOA& info : items) {
            MEASUREITEMSTRUCT measure{ODT_MENU, 0, info.wID, 0, 0, info.dwItemData};
            MeasureMenuItem(&measure);
            DRAWITEMSTRUCT draw{};
            draw.CtlType = ODT_MENU;
            draw.itemID = info.wID;
            draw.hwndItem = reinterpret_cast<HWND>(file);
            draw.hDC = canvas.dc;
            draw.rcItem = RECT{0, top, static_cast<LONG>(measure.itemWidth),
                               top + static_cast<LONG>(measure.itemHeight)};
            draw.itemData = info.dwItemData;
            DrawMenuItem(&draw, owner.window.m_hWnd);
            top += static_cast<int>(measure.itemHeight);
        }
        benchmark::ClobberMemory();
    }
}

void BM_StandardLookFilePopup(benchmark::State& state) {
    HMENU bar = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MENU_BAR));
    HMENU file = GetSubMenu(bar, 0);
    MemoryDc canvas(kCanvasWidth, kCanvasHeight);
    for (auto _ : state) {
        LayoutPopup(file, nullptr);
        PaintPopupItems(file, canvas.dc);
        benchmark::ClobberMemory();
    }
    DestroyMenu(bar);
}

BENCHMARK(BM_StandardLookFilePopup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_XPLookFilePopup)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    InstallDisplay(CreateHeadlessDisplay());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
