// What a dialog's text costs: laying out and drawing the main window's labels (Hangul and
// Latin, wrapped as the static controls wrap them) into a 32-bit surface, and measuring a
// menu label. A repaint of the whole dialog has 2 ms; its text should take a small part.

#include "platform/gdi/surface.h"
#include "platform/gdi/text/face_names.h"
#include "platform/gdi/text/text_layout.h"

#include <array>
#include <benchmark/benchmark.h>

namespace {

// Blends coverage into a surface the way a device context does.
class SurfaceSink final : public IGlyphSink {
public:
    explicit SurfaceSink(Surface& surface) : m_surface(surface) {}
    void BlendCoverage(int x, int y, const std::uint8_t* coverage, int count,
                       COLORREF colour) override {
        if (y < 0 || y >= m_surface.Height()) {
            return;
        }
        const std::uint32_t ink = PixelFromColorRef(colour);
        std::uint32_t* row = m_surface.Row(y);
        for (int i = 0; i < count; ++i) {
            const int px = x + i;
            if (px < 0 || px >= m_surface.Width() || coverage[i] == 0) {
                continue;
            }
            const std::uint32_t a = coverage[i];
            const std::uint32_t old = row[px];
            std::uint32_t blended = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const std::uint32_t o = (old >> shift) & 0xFF;
                const std::uint32_t n = (ink >> shift) & 0xFF;
                blended |= ((n * a + o * (255 - a) + 127) / 255) << shift;
            }
            row[px] = blended;
        }
    }

private:
    Surface& m_surface;
};

struct Label {
    const char* text;
    RECT rect; // pixels, from the dialog units at 7 x 12 base units
};

// The labels, buttons' captions and notice of the main window, twenty in all.
const std::array<Label, 20> kLabels = {{
    {"닫기", {271, 173, 348, 194}},
    {"시작", {12, 173, 89, 194}},
    {"멈춤", {96, 173, 173, 194}},
    {"상세보기 >>", {180, 173, 264, 194}},
    {"설정", {273, 218, 350, 239}},
    {"기본값", {273, 245, 350, 266}},
    {"사운드 테스트", {89, 291, 187, 312}},
    {"사운드 멈춤", {199, 291, 285, 312}},
    {"(Hz)", {245, 218, 269, 230}},
    {"Frequency", {22, 218, 82, 230}},
    {"(Hz) to", {145, 218, 183, 230}},
    {"Delay", {24, 242, 57, 254}},
    {"Step", {154, 242, 182, 254}},
    {"본 프로그램은 모기퇴치용 무료 프로그램으로 문서/서식 포탈사이트 Nuvorix에서 "
     "제공합니다.",
     {29, 113, 350, 144}},
    {"사운드 설정", {12, 201, 87, 213}},
    {"컴퓨터 사운드 테스트", {35, 270, 170, 282}},
    {"시작 시 실행하기", {40, 153, 147, 165}},
    {"&File", {0, 0, 40, 19}},
    {"&Help", {40, 0, 80, 19}},
    {"E&xit", {0, 0, 100, 20}},
}};

void DrawLabels(benchmark::State& state) {
    const auto face = FontFace::Get(DialogFontStandIn());
    Surface surface(360, 330, 0xFFECE9D8u);
    SurfaceSink sink(surface);
    for (auto _ : state) {
        for (const Label& label : kLabels) {
            const TextLayout layout = LayoutText(*face, label.text, label.rect, DT_WORDBREAK);
            DrawTextLayout(*face, sink, layout, RGB(0, 0, 0));
        }
        benchmark::DoNotOptimize(surface.Data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLabels.size()));
}
BENCHMARK(DrawLabels);

void LayOutLabels(benchmark::State& state) {
    const auto face = FontFace::Get(DialogFontStandIn());
    for (auto _ : state) {
        for (const Label& label : kLabels) {
            benchmark::DoNotOptimize(LayoutText(*face, label.text, label.rect, DT_WORDBREAK));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLabels.size()));
}
BENCHMARK(LayOutLabels);

void MeasureMenuLabel(benchmark::State& state) {
    const auto face = FontFace::Get(GuiFontStandIn());
    for (auto _ : state) {
        benchmark::DoNotOptimize(face->Advance("사운드 테스트 (Test Sound)"));
    }
}
BENCHMARK(MeasureMenuLabel);

void GetCachedFace(benchmark::State& state) {
    FontRequest request = GuiFontStandIn();
    request.weight = 700;
    FontFace::Get(request);
    for (auto _ : state) {
        benchmark::DoNotOptimize(FontFace::Get(request));
    }
}
BENCHMARK(GetCachedFace);

} // namespace
