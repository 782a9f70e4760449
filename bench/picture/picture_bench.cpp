// What the animated banner pays for its pictures: decoding every frame once when it loads,
// then one render per frame shown (a frame every 200 ms).

#include "platform/base/global_memory.h"
#include "platform/gdi/gdi.h"
#include "platform/picture/global_memory_stream.h"
#include "platform/picture/himetric.h"
#include "platform/picture/ole_load_picture.h"
#include "widgets/gif_stream_reader.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::vector<Bytes> BannerCuts() {
    std::ifstream file(VELTRANE_BANNER_GIF, std::ios::binary);
    const Bytes banner{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<Bytes> cuts;
    CGifStreamReader reader;
    if (reader.Attach(banner.data(), static_cast<DWORD>(banner.size()))) {
        reader.Rewind();
        while (auto cut = reader.TakeGraphicBlock()) {
            cuts.emplace_back(cut->Bytes(), cut->Bytes() + cut->BlobLength());
        }
    }
    return cuts;
}

IPicture* Load(const Bytes& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, bytes.size());
    std::memcpy(block, bytes.data(), bytes.size());
    IStream* stream = nullptr;
    CreateStreamOnHGlobal(block, TRUE, &stream);
    IPicture* picture = nullptr;
    OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                   reinterpret_cast<LPVOID*>(&picture));
    stream->Release();
    return picture;
}

// Loading the whole banner: twenty cuts through streams into pictures.
void LoadBannerFrames(benchmark::State& state) {
    const std::vector<Bytes> cuts = BannerCuts();
    for (auto _ : state) {
        for (const Bytes& cut : cuts) {
            IPicture* picture = Load(cut);
            benchmark::DoNotOptimize(picture);
            picture->Release();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cuts.size()));
}
BENCHMARK(LoadBannerFrames)->Unit(benchmark::kMillisecond);

// One frame drawn into the 300 x 100 surface at its place and size, as the animation thread
// does; arg 0 the first (whole, opaque) frame, arg 1 a later one with transparent pixels.
// With arg 2 the frame is drawn at double size, through the scaling path.
void RenderBannerFrame(benchmark::State& state) {
    const std::vector<Bytes> cuts = BannerCuts();
    IPicture* picture = Load(cuts[state.range(0) == 0 ? 0 : 10]);
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(600, 200, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const int scale = state.range(0) == 2 ? 2 : 1;
    const int cx = PixelsFromHimetric(width) * scale;
    const int cy = PixelsFromHimetric(height) * scale;
    for (auto _ : state) {
        picture->Render(dc, 1, 7, cx, cy, 0, height, width, -height, nullptr);
    }
    state.SetItemsProcessed(state.iterations());
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    picture->Release();
}

BENCHMARK(RenderBannerFrame)->Arg(0)->Arg(1)->Arg(2);

} // namespace
