/*
 * Checks what the animated picture control loads, draws and reports, all on the test's own thread.
 * Animations are stepped by hand through draw, dispose and advance, and the surface is compared
 * with giflib's composition of the same bytes. Still pictures, undecodable frames and broken input
 * follow, where the point is which state a load leaves behind: frames, a still picture, or
 * nothing. GIFs are built in memory, except for the banner, which comes from the resources.
 */
#include "platform/afx/cwinapp.h"
#include "platform/base/resource.h"
#include "tests/platform/picture/dib_builder.h"
#include "tests/platform/picture/gif_fixtures.h"
#include "tests/widgets/animated_picture_fixture.h"
#include "tests/widgets/gif_builder.h"
#include "widgets/frame_delay.h"

#include <gtest/gtest.h>

namespace {

using gif_fixtures::Bytes;
using gif_fixtures::Colour;
using gif_fixtures::GifLayout;
using gif_fixtures::ImageLayout;

constexpr int kBannerId = 168;

COLORREF ButtonFace() {
    return GetSysColor(COLOR_BTNFACE);
}

// The surface has this colour from loading until the first frame is drawn, while starting over
// clears it to the button face. The first round and the later ones are therefore compared over
// different colours.
COLORREF MenuColour() {
    return GetSysColor(COLOR_MENU);
}

// A frame of one colour index over its whole rectangle.
ImageLayout Block(int left, int top, int width, int height, int index, int disposal = 1,
                  int transparentIndex = -1) {
    ImageLayout image;
    image.left = left;
    image.top = top;
    image.width = width;
    image.height = height;
    image.indices.assign(static_cast<std::size_t>(width * height), index);
    image.disposal = disposal;
    image.transparentIndex = transparentIndex;
    return image;
}

// Three frames on an 8 x 8 screen: black all over, then a white square in the middle with the
// disposal under test, then a blue corner whose pixels are half transparent, drawn over
// whatever that disposal left.
Bytes DisposalGif(int disposal) {
    GifLayout layout;
    layout.images.push_back(Block(0, 0, 8, 8, 0));
    layout.images.push_back(Block(2, 2, 4, 4, 1, disposal));
    ImageLayout corner = Block(1, 1, 4, 4, 2, 1, 3);
    // Every second index becomes the transparent 3. The rows are four wide, so the see-through
    // pixels line up in columns: x = 1 and 3 let the surface through, x = 2 and 4 are blue. The
    // white square spans 2 to 5, so column 3 shows what its disposal left there.
    for (std::size_t i = 0; i < corner.indices.size(); i += 2) {
        corner.indices[i] = 3;
    }
    layout.images.push_back(corner);
    return gif_fixtures::Encode(layout);
}

using AnimatedPictureTest = PictureWindowTest<SteppedPicture>;

// Walks every frame of the loaded animation once and then the first again, comparing the
// surface after each draw with giflib's composition.
void WalkAndCompare(SteppedPicture& picture, const Bytes& gif) {
    const std::vector<GiflibPicture> expected =
        ComposeWithGiflib(gif, MenuColour(), picture.BackgroundColor());
    // Has to stop the walk on a mismatch, because the loop indexes the expected pictures by frame
    // number.
    ASSERT_EQ(static_cast<int>(expected.size()), picture.FrameCount());
    for (int k = 0; k < picture.FrameCount(); ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        ASSERT_EQ(picture.CurrentFrame(), k);
        ASSERT_TRUE(picture.DrawCurrentFrame());
        // The comparison belongs between drawing and disposing: after a disposal of 2 or 3 the
        // frame just drawn is no longer on the surface. Advancing comes last, since disposal works
        // on the current frame.
        EXPECT_EQ(Difference(SurfacePixels(picture), expected[static_cast<std::size_t>(k)]), "");
        picture.DisposeCurrentFrame();
        picture.AdvanceFrame();
    }
    // Starting over: the surface is cleared to the button face, and the first frame again
    // shows as giflib draws it over that.
    EXPECT_EQ(picture.CurrentFrame(), 0);
    // Advancing past the last frame did this clearing, before anything was drawn for the new
    // round.
    EXPECT_EQ(
        Difference(SurfacePixels(picture), Filled(picture.Width(), picture.Height(), ButtonFace())),
        "");
    ASSERT_TRUE(picture.DrawCurrentFrame());
    EXPECT_EQ(
        Difference(SurfacePixels(picture), ComposeWithGiflib(gif, ButtonFace(), ButtonFace())[0]),
        "");
}

TEST_F(AnimatedPictureTest, TheBannerPlaysAsGiflibComposesItAndStartsOverOnTheButtonFace) {
    CWinApp app{"kestrune"};
    ASSERT_TRUE(m_picture.LoadFromResource(MAKEINTRESOURCEA(kBannerId), "GIF"));
    EXPECT_TRUE(m_picture.IsAnimated());
    EXPECT_EQ(m_picture.FrameCount(), 20);
    for (int k = 0; k < m_picture.FrameCount(); ++k) {
        EXPECT_EQ(m_picture.Frame(k).delay, 20u);
        // Delays count hundredths of a second, so 20 becomes 20 * 10 = 200 ms.
        EXPECT_EQ(FrameWaitMilliseconds(m_picture.Frame(k).delay), 200u);
        EXPECT_EQ(m_picture.Frame(k).disposal, 1u);
    }
    // The control takes the picture's size and keeps its top-left corner.
    const RECT rect = ControlRect();
    EXPECT_EQ(rect.left, kLeft);
    EXPECT_EQ(rect.top, kTop);
    // SetUp created the control 50 x 20, so this size can only come from the picture.
    EXPECT_EQ(rect.right - rect.left, 300);
    EXPECT_EQ(rect.bottom - rect.top, 100);
    // Until the first frame the surface shows the menu colour.
    EXPECT_EQ(Difference(SurfacePixels(m_picture), Filled(300, 100, MenuColour())), "");

    // Fetches the resource's raw bytes a second time, so that giflib composes the very data the
    // control loaded.
    HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(kBannerId), "GIF");
    ASSERT_NE(resource, nullptr);
    const auto* bytes =
        static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, resource)));
    WalkAndCompare(m_picture, Bytes(bytes, bytes + SizeofResource(nullptr, resource)));
}

// The parameter is the disposal method of the middle frame.
class DisposalTest : public AnimatedPictureTest, public testing::WithParamInterface<int> {};

TEST_P(DisposalTest, LaterFramesShowOverWhatTheDisposalLeaves) {
    const Bytes gif = DisposalGif(GetParam());
    ASSERT_TRUE(Load(gif));
    ASSERT_EQ(m_picture.FrameCount(), 3);
    WalkAndCompare(m_picture, gif);
}

TEST_P(DisposalTest, TheDisposedSquareIsClearedOrPutBack) {
    ASSERT_TRUE(Load(DisposalGif(GetParam())));
    // Takes the black first frame through its full cycle. Its disposal of 1 leaves it in place, so
    // the white square is then drawn over black.
    m_picture.DrawCurrentFrame();
    m_picture.DisposeCurrentFrame();
    m_picture.AdvanceFrame();
    m_picture.DrawCurrentFrame();
    // (3, 3) lies inside the square, which covers 2 to 5 both ways. Seeing white first proves that
    // there is something for the disposal to remove.
    EXPECT_EQ(SurfacePixels(m_picture).At(3, 3), RGB(255, 255, 255));
    m_picture.DisposeCurrentFrame();
    // Disposal 2 leaves the background, 3 the black of the frame under it.
    const COLORREF left = GetParam() == 2 ? ButtonFace() : RGB(0, 0, 0);
    // Compares the whole surface, so a disposal that reaches beyond the square's own rectangle
    // fails too.
    EXPECT_EQ(Difference(SurfacePixels(m_picture),
                         [&] {
                             GiflibPicture want = Filled(8, 8, RGB(0, 0, 0));
                             for (int y = 2; y < 6; ++y) {
                                 for (int x = 2; x < 6; ++x) {
                                     want.At(x, y) = left;
                                 }
                             }
                             return want;
                         }()),
              "");
}

INSTANTIATE_TEST_SUITE_P(Disposals, DisposalTest, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int>& info) {
                             // Gives the cases readable names, Disposal2 and Disposal3.
                             return "Disposal" + std::to_string(info.param);
                         });

TEST(FrameDelay, HundredthsBecomeMillisecondsWithAFloorForTheFastest) {
    // The floor is a jump and not a clamp: 4 would be 40 ms and becomes 100, while 5 keeps its 50
    // and so waits less than 4 does. The largest 16-bit delay, 65535, gives 655350, which needs
    // more than 16 bits.
    const struct {
        DWORD delay;
        DWORD wait;
    } cases[] = {
        {0, 100},
        {1, 100},
        {4, 100},
        {5, 50},
        {20, 200},
        {100, 1000},
        {65535, 655350},
        // No graphic control extension: no delay of its own, so the shortest wait.
        {GifFrameCut::kNoDelay, 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FrameWaitMilliseconds(c.delay), c.wait) << "delay " << c.delay;
    }
}

TEST_F(AnimatedPictureTest, OneGraphicBlockIsAStillPictureAtTheLogicalScreenSize) {
    GifLayout layout;
    layout.screenWidth = 6;
    layout.screenHeight = 4;
    layout.images.push_back(Block(0, 0, 6, 4, 2));
    // One white pixel in the corner of the blue picture makes a flipped or shifted drawing show
    // up.
    layout.images[0].indices[0] = 1;
    ASSERT_TRUE(Load(gif_fixtures::Encode(layout)));
    EXPECT_FALSE(m_picture.IsAnimated());
    EXPECT_TRUE(m_picture.HasStillPicture());
    EXPECT_EQ(ControlRect().right - ControlRect().left, 6);
    EXPECT_EQ(ControlRect().bottom - ControlRect().top, 4);
    // In these tests Start returns TRUE for a still picture, which it shows without a worker.
    EXPECT_TRUE(m_picture.Start());
    EXPECT_EQ(m_picture.WorkersRunning(), 0);
    GiflibPicture want = Filled(6, 4, RGB(0, 0, 255));
    want.At(0, 0) = RGB(255, 255, 255);
    EXPECT_EQ(Difference(SurfacePixels(m_picture), want), "");
}

TEST_F(AnimatedPictureTest, ABitmapShowsStillAtItsHimetricSize) {
    // 3 x 2 pixels, 24 bits, bottom-up rows padded to four bytes: red, green, blue over white.
    Bytes dib = dib_builder::Header(3, 2, 24);
    // Pixels are stored blue, green, red, so {0, 0, 255} is red. The second row here is the top
    // one of the picture. Three pixels take nine bytes, and three zeros fill the row up to twelve.
    const Bytes rows[] = {{255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0},
                          {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0}};
    for (const Bytes& row : rows) {
        dib_builder::Append(dib, row);
    }
    ASSERT_TRUE(Load(dib_builder::BmpFile(dib, 40)));
    EXPECT_FALSE(m_picture.IsAnimated());
    // Going through HIMETRIC must not lose a pixel. At 96 dpi, for example, 3 pixels are 3 * 2540
    // / 96 = 79.4 units; kept as 79 they come back as 2.99, which has to be rounded and not cut
    // off.
    EXPECT_EQ(m_picture.Width(), 3);
    EXPECT_EQ(m_picture.Height(), 2);
    EXPECT_TRUE(m_picture.Start());
    GiflibPicture want = Filled(3, 2, RGB(255, 255, 255));
    want.At(0, 0) = RGB(255, 0, 0);
    want.At(1, 0) = RGB(0, 255, 0);
    want.At(2, 0) = RGB(0, 0, 255);
    EXPECT_EQ(Difference(SurfacePixels(m_picture), want), "");
}

TEST_F(AnimatedPictureTest, TwoBlocksOfWhichOneDecodesLoadButNeitherAnimateNorDraw) {
    // The second image stops right after its clear code, before any pixel: cut but undecodable.
    const Bytes gif = GifBuilder("89a", 4, 4)
                          .GraphicControl(20, 1)
                          .Image(0, 0, 1, 1)
                          .GraphicControl(20, 1)
                          .Image(0, 0, 4, 4, 0, false, {0x2C})
                          .Trailer()
                          .Build();
    ASSERT_TRUE(Load(gif));
    // Only the frame that decodes is kept, and that is enough for the load to succeed. Two blocks
    // were counted, though, so the remaining one is not taken for a still picture either.
    EXPECT_EQ(m_picture.FrameCount(), 1);
    EXPECT_FALSE(m_picture.IsAnimated());
    EXPECT_FALSE(m_picture.HasStillPicture());
    // FALSE alone does not prove that nothing runs, as Start returns it for a running animation
    // too; the worker count below settles it.
    EXPECT_FALSE(m_picture.Start());
    EXPECT_EQ(m_picture.WorkersRunning(), 0);
    // The surface has the 4 x 4 logical screen size, not the 1 x 1 of the frame that decoded, and
    // still shows its starting colour.
    EXPECT_EQ(Difference(SurfacePixels(m_picture), Filled(4, 4, MenuColour())), "");
}

TEST_F(AnimatedPictureTest, InputThatShowsNothingFailsToLoadAndLeavesTheControlBlank) {
    const Bytes twoFrames = DisposalGif(1);
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"no picture at all", {'h', 'e', 'l', 'l', 'o', ' ', 't', 'h', 'e', 'r', 'e'}},
        {"a GIF without a graphic block", GifBuilder().Trailer().Build()},
        {"a GIF whose frames all fail to decode", GifBuilder("89a", 4, 4)
                                                      .GraphicControl(20, 1)
                                                      .Image(0, 0, 4, 4, 0, false, {0x2C})
                                                      .GraphicControl(20, 1)
                                                      .Image(0, 0, 4, 4, 0, false, {0x2C})
                                                      .Trailer()
                                                      .Build()},
        {"a GIF cut inside its header", Bytes(twoFrames.begin(), twoFrames.begin() + 10)},
        {"a GIF cut inside its first image", Bytes(twoFrames.begin(), twoFrames.begin() + 40)},
        {"a single picture cut short",
         [] {
             GifLayout layout;
             layout.images.push_back(Block(0, 0, 8, 8, 1));
             Bytes gif = gif_fixtures::Encode(layout);
             // Takes away the trailer and some of what comes before it.
             gif.resize(gif.size() - 6);
             return gif;
         }()},
    };
    // The cases share one control, so each load also starts from what the failed one before it
    // left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Load(c.bytes));
        EXPECT_FALSE(m_picture.IsReady());
        EXPECT_EQ(m_picture.SurfaceDC(), nullptr);
        EXPECT_FALSE(m_picture.Start());
        EXPECT_EQ(m_picture.WorkersRunning(), 0);
        // Painting with nothing loaded copies nothing and does no harm.
        UpdateWindow(m_picture.m_hWnd);
        // Invalidates the whole window and paints before returning, so the paint handler runs here
        // even when nothing was waiting to be painted.
        RedrawWindow(m_picture.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
}

TEST_F(AnimatedPictureTest, AResourceThatIsNoPictureFailsToLoad) {
    CWinApp app{"kestrune"};
    // RCDATA 139 is the test melody; 999 does not exist.
    EXPECT_FALSE(m_picture.LoadFromResource(MAKEINTRESOURCEA(139), RT_RCDATA));
    EXPECT_FALSE(m_picture.LoadFromResource(MAKEINTRESOURCEA(999), "GIF"));
    EXPECT_FALSE(m_picture.IsReady());
    EXPECT_FALSE(m_picture.Start());
}

TEST_F(AnimatedPictureTest, ClearOnAnEmptyControlAndPaintingAfterClearDoNoHarm) {
    // Nothing has been loaded yet, so there is nothing to release.
    m_picture.Clear();
    ASSERT_TRUE(Load(DisposalGif(1)));
    m_picture.Clear();
    // The second call meets a control that has just released everything.
    m_picture.Clear();
    EXPECT_EQ(m_picture.FrameCount(), 0);
    EXPECT_EQ(m_picture.SurfaceDC(), nullptr);
    // Clear puts the background colour to white, not to the button face that frames are cleared
    // to.
    EXPECT_EQ(m_picture.BackgroundColor(), RGB(255, 255, 255));
    RedrawWindow(m_picture.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

} // namespace
