// Fills, copies and text on the surfaces the programs paint (a 300 x 100 banner, an 800 x 600
// screenful), next to memset and memcpy of the same bytes, which are the physical limit; and
// one whole repaint of the main window as its painting code does it.

#include "bench/support/memory_dc.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/stock_fonts.h"
#include "platform/gdi/surface_dc.h"
#include "platform/gdi/text_output.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

// Times memory fills, copies, label text and a whole window repaint through GDI calls, with plain
// memory operations as the yardstick for the fills and copies. Sizes supplies width and height as
// state.range(0) and state.range(1), and the fill and copy benchmarks finish in SetBytes, which
// counts four bytes a pixel: 300 x 100 is 120,000 bytes an iteration. DialogFont and DrawLabels
// serve both the text benchmark and the repaint, which adds PaintButton. Objects made before a
// loop stay out of the timing; those made inside it are part of the figure.
void SetBytes(benchmark::State& state) {
    state.SetBytesProcessed(state.iterations() * state.range(0) * state.range(1) * 4);
}

void BM_Memset(benchmark::State& state) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(state.range(0) * state.range(1)));
    for (auto _ : state) {
        std::memset(pixels.data(), 0x5A, pixels.size() * 4);
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

void BM_FillRect(benchmark::State& state) {
    MemoryDc target(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    HBRUSH brush = CreateSolidBrush(RGB(236, 233, 216));
    // RECT excludes its right and bottom edges, so passing the full width and height covers
    // exactly every pixel SetBytes counts.
    const RECT all{0, 0, static_cast<LONG>(state.range(0)), static_cast<LONG>(state.range(1))};
    for (auto _ : state) {
        FillRect(target.dc, &all, brush);
        benchmark::ClobberMemory();
    }
    DeleteObject(brush);
    SetBytes(state);
}

void BM_Memcpy(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0) * state.range(1));
    // Both buffers are written here, so their pages are already in memory when the timed copies
    // start.
    std::vector<std::uint32_t> from(count, 1);
    std::vector<std::uint32_t> to(count, 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), count * 4);
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

void BM_BitBltSrcCopy(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    MemoryDc source(width, height);
    MemoryDc target(width, height);
    for (auto _ : state) {
        BitBlt(target.dc, 0, 0, width, height, source.dc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

// The labels of the main window: what a repaint draws.
constexpr const char* kLabels[] = {
    "(Hz)",
    "Frequency",
    "(Hz) to",
    "Delay",
    "Step",
    "본 프로그램은 모기퇴치용 무료 프로그램으로 문서/서식 포탈사이트 Nuvorix에서 제공합니다.",
    "사운드 설정",
    "컴퓨터 사운드 테스트",
    "시작 시 실행하기",
    "Banner ...",
    "닫기",
    "시작",
    "멈춤",
    "상세보기>>",
    "설정",
    "기본값",
    "사운드 테스트",
    "사운드 멈춤",
    "Veltrane Version 1.0",
    "Korvath Co LTD",
};

// The caller owns the returned font and must delete it, after selecting it out of any DC.
HFONT DialogFont() {
    const LOGFONTA logFont = DialogLogFont("MS Shell Dlg", 8, FW_NORMAL, false);
    return CreateFontIndirectA(&logFont);
}

// Lays the labels out in four columns and five rows, with integer cell sizes. At 800 x 600 a cell
// is 200 x 120, so index 6 lands at x = 400, y = 120. Twenty labels fill the grid exactly; a
// further one would start a sixth row at or near the bottom edge.
void DrawLabels(HDC dc, int width, int height) {
    int index = 0;
    for (const char* label : kLabels) {
        const int x = (index % 4) * (width / 4);
        const int y = (index / 4) * (height / 5);
        RECT rect{x, y, x + width / 4, y + height / 5};
        DrawTextA(dc, label, -1, &rect, DT_WORDBREAK);
        ++index;
    }
}

void BM_DrawTextLabels(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    MemoryDc target(width, height);
    HFONT font = DialogFont();
    HGDIOBJ old = SelectObject(target.dc, font);
    SetBkMode(target.dc, TRANSPARENT);
    for (auto _ : state) {
        DrawLabels(target.dc, width, height);
        benchmark::ClobberMemory();
    }
    SelectObject(target.dc, old);
    DeleteObject(font);
    // The 20 is the length of kLabels written out by hand, so it has to change with the table.
    state.SetItemsProcessed(state.iterations() * 20);
}

// One flat button as its owner-draw code paints it: off-screen bitmap, rounded outline, a
// 64-brush gradient line by line, the caption, one copy back.
void PaintButton(HDC target, const RECT& item, const char* caption) {
    HDC memory = CreateCompatibleDC(target);
    // Made compatible with the target because a new memory DC holds only a 1 x 1 monochrome
    // bitmap, and a bitmap compatible with that would have no colour.
    HBITMAP bitmap = CreateCompatibleBitmap(target, item.right - item.left, item.bottom - item.top);
    HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
    // Maps the item's top left corner to the bitmap's (0, 0), so the drawing below and the final
    // copy can use the target's coordinates unchanged.
    SetWindowOrgEx(memory, item.left, item.top, nullptr);
    SetBkColor(memory, RGB(232, 229, 211));
    FillOpaqueRect(memory, &item);
    HPEN outline = CreatePen(PS_INSIDEFRAME, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(memory, outline);
    RoundRect(memory, item.left, item.top, item.right, item.bottom, 10, 10);
    SelectObject(memory, oldPen);
    RECT inner{item.left + 2, item.top + 2, item.right - 2, item.bottom - 2};
    std::vector<HBRUSH> brushes;
    for (int i = 0; i < 64; ++i) {
        const auto rg = static_cast<BYTE>(255 - i / 3);
        brushes.push_back(CreateSolidBrush(RGB(rg, rg, static_cast<BYTE>(255 - i / 5))));
    }
    // Spreads the rows over the brushes, including the row at inner.bottom. A 21-pixel button has
    // 18 such rows, and the last picks 17 * 63 / 18 = 59. The + 1 in the divisor keeps the index
    // below 63 and avoids dividing by zero when the inner height is 0.
    for (int y = inner.top; y <= inner.bottom; ++y) {
        const RECT line{inner.left, y, inner.right, y + 1};
        FillRect(memory, &line,
                 brushes[static_cast<std::size_t>((y - inner.top) * 63 /
                                                  (inner.bottom - inner.top + 1))]);
    }
    for (HBRUSH brush : brushes) {
        DeleteObject(brush);
    }
    SIZE size{};
    GetTextExtentPoint32A(memory, caption, static_cast<int>(std::strlen(caption)), &size);
    SetBkMode(memory, TRANSPARENT);
    SelectObject(memory, GetStockObject(DEFAULT_GUI_FONT));
    TextOutA(memory, (inner.left + inner.right) / 2 - size.cx / 2 + 3,
             (inner.top + inner.bottom) / 2 - size.cy / 2 + 2, caption,
             static_cast<int>(std::strlen(caption)));
    BitBlt(target, item.left, item.top, item.right - item.left, item.bottom - item.top, memory,
           item.left, item.top, SRCCOPY);
    // A bitmap can't be deleted while it is selected into a DC, so the original one goes back
    // first.
    SelectObject(memory, oldBitmap);
    DeleteObject(outline);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

// The main window, expanded: 362 x 371 client pixels. Gradient of 371 lines, the etched
// lines, 20 labels (nine of the window and the rest of its texts), eight buttons.
void BM_DialogRepaint(benchmark::State& state) {
    auto surface = std::make_shared<Surface>(362, 371);
    HDC dc = CreateSurfaceDC(surface, POINT{0, 0}, nullptr);
    HFONT font = DialogFont();
    for (auto _ : state) {
        for (int y = 0; y < 371; ++y) {
            // Each row gets its own brush, so creating and deleting 371 of them is part of the
            // measured repaint. Division truncates towards zero: the colour runs from (244, 243,
            // 238) at y = 0 to (221, 216, 185) at y = 370.
            HBRUSH brush = CreateSolidBrush(RGB(static_cast<BYTE>(244 + (-24 * y) / 371),
                                                static_cast<BYTE>(243 + (-28 * y) / 371),
                                                static_cast<BYTE>(238 + (-54 * y) / 371)));
            const RECT line{0, y, 362, y + 1};
            FillRect(dc, &line, brush);
            DeleteObject(brush);
        }
        HPEN grey = CreatePen(PS_SOLID, 1, RGB(140, 140, 140));
        HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        HGDIOBJ oldPen = SelectObject(dc, grey);
        MoveToEx(dc, 80, 205, nullptr);
        LineTo(dc, 350, 205);
        MoveToEx(dc, 155, 274, nullptr);
        LineTo(dc, 349, 274);
        SelectObject(dc, white);
        MoveToEx(dc, 80, 206, nullptr);
        LineTo(dc, 350, 206);
        MoveToEx(dc, 155, 275, nullptr);
        LineTo(dc, 349, 275);
        // Releases the white pen; the grey one was released when white replaced it. Both can then
        // be deleted.
        SelectObject(dc, oldPen);
        DeleteObject(grey);
        DeleteObject(white);
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        DrawLabels(dc, 362, 371);
        SelectObject(dc, oldFont);
        // Two rows of four buttons, each 77 x 21, at steps of 84 and 30 pixels. For i = 5 the item
        // is (96, 230, 173, 251) and the caption is kLabels[15], so reordering the table changes
        // the captions.
        for (int i = 0; i < 8; ++i) {
            const RECT item{12 + (i % 4) * 84, 200 + (i / 4) * 30, 89 + (i % 4) * 84,
                            221 + (i / 4) * 30};
            PaintButton(dc, item, kLabels[10 + i]);
        }
        benchmark::ClobberMemory();
    }
    DeleteObject(font);
    DeleteDC(dc);
}

void Sizes(benchmark::internal::Benchmark* bench) {
    bench->Args({300, 100})->Args({800, 600});
}

BENCHMARK(BM_Memset)->Apply(Sizes);
BENCHMARK(BM_FillRect)->Apply(Sizes);
BENCHMARK(BM_Memcpy)->Apply(Sizes);
BENCHMARK(BM_BitBltSrcCopy)->Apply(Sizes);
BENCHMARK(BM_DrawTextLabels)->Apply(Sizes);
// Takes no Sizes because the repaint's surface and coordinates are fixed.
BENCHMARK(BM_DialogRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
