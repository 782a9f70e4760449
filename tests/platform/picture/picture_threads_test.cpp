#include "banner_cuts.h"
#include "picture_loading.h"
#include "tests/platform/gdi/canvas.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

std::vector<PicturePtr> BannerPictures() {
    std::vector<PicturePtr> pictures;
    for (const BannerCut& cut : CutBanner(gif_fixtures::ReadFile(VELTRANE_BANNER_GIF))) {
        pictures.push_back(LoadPicture(cut.bytes));
    }
    return pictures;
}

std::vector<std::uint32_t> PixelsOf(const Canvas& canvas) {
    const auto surface = GetDCSurface(canvas.Dc());
    auto lock = LockDrawing();
    return std::vector<std::uint32_t>(surface->Data(),
                                      surface->Data() + surface->Width() * surface->Height());
}

// Draws every frame once over a red surface at the frames' places, as the animation does.
void PlayOnce(const std::vector<PicturePtr>& pictures, const Canvas& canvas) {
    for (const PicturePtr& picture : pictures) {
        OLE_XSIZE_HIMETRIC width = 0;
        OLE_YSIZE_HIMETRIC height = 0;
        picture->get_Width(&width);
        picture->get_Height(&height);
        ASSERT_EQ(RenderUpright(*picture, canvas.Dc(), 1, 7, 200, 60), S_OK);
    }
}

// Two animation threads share the same pictures, each drawing into its own surface, while a
// third thread takes and drops references and copies one surface to the screen-like target,
// as a paint does. Each surface ends as one thread alone would leave it.
TEST(PictureThreads, RenderingTheSamePicturesFromSeveralThreadsIsSafe) {
    const std::vector<PicturePtr> pictures = BannerPictures();
    ASSERT_EQ(pictures.size(), 20u);
    Canvas alone(300, 100, kRed);
    PlayOnce(pictures, alone);
    const std::vector<std::uint32_t> expected = PixelsOf(alone);

    Canvas first(300, 100, kRed);
    Canvas second(300, 100, kRed);
    Canvas screen(300, 100, kRed);
    std::atomic<bool> playing{true};
    std::thread painter([&] {
        while (playing.load()) {
            for (const PicturePtr& picture : pictures) {
                picture->AddRef();
                picture->Release();
            }
            BitBlt(screen.Dc(), 0, 0, 300, 100, first.Dc(), 0, 0, SRCCOPY);
        }
    });
    std::thread one([&] {
        for (int round = 0; round < 5; ++round) {
            PlayOnce(pictures, first);
        }
    });
    std::thread two([&] {
        for (int round = 0; round < 5; ++round) {
            PlayOnce(pictures, second);
        }
    });
    one.join();
    two.join();
    playing = false;
    painter.join();

    EXPECT_EQ(PixelsOf(first), expected);
    EXPECT_EQ(PixelsOf(second), expected);
}

// The last reference may go on another thread than the one that loaded the picture.
TEST(PictureThreads, TheLastReferenceMayBeReleasedOnAnyThread) {
    std::vector<PicturePtr> pictures = BannerPictures();
    std::vector<std::thread> releasers;
    for (PicturePtr& picture : pictures) {
        picture->AddRef();
        releasers.emplace_back([p = picture.get()] { p->Release(); });
    }
    pictures.clear();
    for (std::thread& releaser : releasers) {
        releaser.join();
    }
}

} // namespace
