#include "banner_cuts.h"
#include "gif_fixtures.h"
#include "picture_loading.h"
#include "platform/gdi/png_file.h"
#include "platform/picture/himetric.h"
#include "tests/platform/gdi/canvas.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using gif_fixtures::Reference;

const gif_fixtures::Bytes& Banner() {
    static const gif_fixtures::Bytes banner = gif_fixtures::ReadFile(VELTRANE_BANNER_GIF);
    return banner;
}

const std::vector<BannerCut>& Cuts() {
    static const std::vector<BannerCut> cuts = CutBanner(Banner());
    return cuts;
}

// Saves a drawing where a person can look at it after the build.
void SaveArtifact(const Canvas& canvas, const std::string& name) {
    const std::filesystem::path folder = VELTRANE_ARTIFACTS_DIR;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(WritePng(*GetDCSurface(canvas.Dc()), (folder / (name + ".png")).string()));
}

// What a frame rendered at (left, top) over `under` must leave: the reference's colour where
// it is opaque, `under` where it is transparent or outside the frame.
std::function<COLORREF(int, int)> Expected(const Reference& frame, int left, int top,
                                           std::function<COLORREF(int, int)> under) {
    return [&frame, left, top, under](int x, int y) {
        const int u = x - left;
        const int v = y - top;
        if (u < 0 || v < 0 || u >= frame.width || v >= frame.height || frame.IsTransparent(u, v)) {
            return under(x, y);
        }
        return frame.At(u, v);
    };
}

TEST(BannerPictures, EveryCutLoadsAtItsFramesSizeInHimetric) {
    ASSERT_EQ(Cuts().size(), 20u);
    for (std::size_t i = 0; i < Cuts().size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const BannerCut& cut = Cuts()[i];
        // The banner's own path: the cut's block handed to a stream that frees it.
        IStream* stream = nullptr;
        HGLOBAL blob = BlockWith(cut.bytes);
        ASSERT_EQ(CreateStreamOnHGlobal(blob, TRUE, &stream), S_OK);
        IPicture* raw = nullptr;
        ASSERT_EQ(OleLoadPicture(stream, static_cast<LONG>(cut.bytes.size()), FALSE, IID_IPicture,
                                 reinterpret_cast<LPVOID*>(&raw)),
                  S_OK);
        stream->Release();
        PicturePtr picture(raw);

        OLE_XSIZE_HIMETRIC width = 0;
        OLE_YSIZE_HIMETRIC height = 0;
        ASSERT_EQ(picture->get_Width(&width), S_OK);
        ASSERT_EQ(picture->get_Height(&height), S_OK);
        // 2540 units to the inch at 96 pixels to the inch, nearest unit.
        EXPECT_EQ(width, static_cast<LONG>((cut.numbers.width * 2540 + 48) / 96));
        EXPECT_EQ(height, static_cast<LONG>((cut.numbers.height * 2540 + 48) / 96));
        EXPECT_EQ(PixelsFromHimetric(width), static_cast<LONG>(cut.numbers.width));
        EXPECT_EQ(PixelsFromHimetric(height), static_cast<LONG>(cut.numbers.height));
    }
    OLE_XSIZE_HIMETRIC first = 0;
    LoadPicture(Cuts()[0].bytes)->get_Width(&first);
    EXPECT_EQ(first, 7938) << "300 pixels";
}

// A later frame drawn at its own size over red: red shows exactly where giflib says the frame
// is transparent, and the frame's colours everywhere else.
TEST(BannerPictures, AFrameLeavesTheTargetUntouchedUnderItsTransparentPixels) {
    int framesWithTransparency = 0;
    for (std::size_t i = 0; i < Cuts().size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const BannerCut& cut = Cuts()[i];
        const std::optional<Reference> reference = gif_fixtures::DecodeWithGiflib(cut.bytes);
        ASSERT_TRUE(reference);
        ASSERT_EQ(reference->width, static_cast<int>(cut.numbers.width));
        ASSERT_EQ(reference->height, static_cast<int>(cut.numbers.height));
        framesWithTransparency += reference->TransparentCount() > 0 ? 1 : 0;

        PicturePtr picture = LoadPicture(cut.bytes);
        ASSERT_TRUE(picture);
        Canvas canvas(reference->width + 6, reference->height + 4, kRed);
        ASSERT_EQ(RenderUpright(*picture, canvas.Dc(), 3, 2, reference->width, reference->height),
                  S_OK);
        EXPECT_EQ(canvas.Check("banner_frame_" + std::to_string(i),
                               Expected(*reference, 3, 2, [](int, int) { return kRed; })),
                  "");
        if (i == 10) {
            SaveArtifact(canvas, "banner_frame_10_over_red");
        }
    }
    EXPECT_GE(framesWithTransparency, 10) << "the banner's later frames are mostly transparent";
}

// The banner's animation as the control plays it (every frame disposal 1, drawn at its place
// over the ones before), checked against giflib's frames, and saved for a person to look at.
TEST(BannerPictures, FramesDrawnOverOneAnotherBuildTheAnimation) {
    constexpr int width = 300;
    constexpr int height = 100;
    Canvas surface(width, height, GetSysColor(COLOR_MENU));
    std::vector<COLORREF> expected(static_cast<std::size_t>(width * height),
                                   GetSysColor(COLOR_MENU));
    for (std::size_t i = 0; i < Cuts().size(); ++i) {
        const BannerCut& cut = Cuts()[i];
        const std::optional<Reference> reference = gif_fixtures::DecodeWithGiflib(cut.bytes);
        ASSERT_TRUE(reference);
        PicturePtr picture = LoadPicture(cut.bytes);
        ASSERT_TRUE(picture);
        const int left = static_cast<int>(cut.numbers.left);
        const int top = static_cast<int>(cut.numbers.top);
        ASSERT_EQ(
            RenderUpright(*picture, surface.Dc(), left, top, reference->width, reference->height),
            S_OK);
        const auto under = [&expected](int x, int y) {
            return expected[static_cast<std::size_t>(y * width + x)];
        };
        ASSERT_EQ(surface.Check("banner_after_frame_" + std::to_string(i),
                                Expected(*reference, left, top, under)),
                  "");
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                expected[static_cast<std::size_t>(y * width + x)] = surface.At(x, y);
            }
        }
        if (i == 0 || i == 10 || i == 19) {
            SaveArtifact(surface, "banner_after_frame_" + std::to_string(i));
        }
    }
}

} // namespace
