// The animation's worker for real: how it is started, stopped and ended. Every wait here is
// for an effect (a frame on the surface, a worker gone), never for a span of time.
#include "platform/base/events.h"
#include "platform/base/handles.h"
#include "tests/platform/picture/gif_fixtures.h"
#include "tests/platform/user/message_pump.h"
#include "tests/widgets/animated_picture_fixture.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

using gif_fixtures::Bytes;
using gif_fixtures::GifLayout;
using gif_fixtures::ImageLayout;
using namespace std::chrono_literals;

// Two frames of one colour each on a 4 x 4 screen: white, then blue.
Bytes TwoFrames(int delay) {
    GifLayout layout;
    layout.screenWidth = 4;
    layout.screenHeight = 4;
    for (int index : {1, 2}) {
        ImageLayout image;
        image.width = 4;
        image.height = 4;
        image.indices.assign(16, index);
        image.delay = delay;
        layout.images.push_back(image);
    }
    return gif_fixtures::Encode(layout);
}

bool SurfaceShows(const CAnimatedPicture& picture, COLORREF colour) {
    GiflibPicture shown = SurfacePixels(picture);
    return !shown.pixels.empty() && shown.At(0, 0) == colour;
}

using AnimationWorkerTest = PictureWindowTest<CAnimatedPicture>;

TEST_F(AnimationWorkerTest, StopCutsALongFrameShortAndStartGoesOnFromThatFrame) {
    // 655 seconds a frame.
    ASSERT_TRUE(Load(TwoFrames(65535)));
    EXPECT_FALSE(m_picture.Start());
    ASSERT_TRUE(
        PumpMessagesUntil([&] { return SurfaceShows(m_picture, RGB(255, 255, 255)); }, 10s));
    const auto before = std::chrono::steady_clock::now();
    m_picture.StopAnimation();
    // Had the wake event not cut the wait short, this would have been the 5 s give-up.
    EXPECT_LT(std::chrono::steady_clock::now() - before,
              std::chrono::milliseconds(CAnimatedPicture::kStopWaitMs));
    EXPECT_EQ(m_picture.WorkersRunning(), 0);
    EXPECT_EQ(m_picture.CurrentFrame(), 0);
    EXPECT_TRUE(SurfaceShows(m_picture, RGB(255, 255, 255)));

    m_picture.Start();
    EXPECT_EQ(m_picture.WorkersRunning(), 1);
    m_picture.StopAnimation();
    EXPECT_EQ(m_picture.CurrentFrame(), 0);
}

TEST_F(AnimationWorkerTest, StartTwiceRunsOneWorker) {
    ASSERT_TRUE(Load(TwoFrames(65535)));
    m_picture.Start();
    m_picture.Start();
    EXPECT_EQ(m_picture.WorkersRunning(), 1);
    // One stop ends every worker there is: a second one would have been left running.
    m_picture.StopAnimation();
    EXPECT_EQ(m_picture.WorkersRunning(), 0);
}

TEST_F(AnimationWorkerTest, TheAnimationLoopsThroughItsFramesOnItsOwn) {
    // 50 ms a frame: the worker must show blue, then white again after starting over.
    ASSERT_TRUE(Load(TwoFrames(5)));
    m_picture.Start();
    ASSERT_TRUE(PumpMessagesUntil([&] { return SurfaceShows(m_picture, RGB(0, 0, 255)); }, 10s));
    ASSERT_TRUE(
        PumpMessagesUntil([&] { return SurfaceShows(m_picture, RGB(255, 255, 255)); }, 10s));
    m_picture.StopAnimation();
    EXPECT_EQ(m_picture.WorkersRunning(), 0);
}

TEST_F(AnimationWorkerTest, AHiddenWindowsAnimationWaitsForItToBeShownAgain) {
    ASSERT_TRUE(Load(TwoFrames(5)));
    ShowWindow(m_parent, SW_HIDE);
    m_picture.Start();
    // The first frame is drawn but never painted, so the worker draws no second one.
    ASSERT_TRUE(PumpMessagesUntil(
        [&] { return m_picture.IsWaitingForPaint() && m_picture.CurrentFrame() == 1; }, 10s));
    EXPECT_TRUE(SurfaceShows(m_picture, RGB(255, 255, 255)));
    EXPECT_EQ(m_picture.CurrentFrame(), 1);

    ShowWindow(m_parent, SW_SHOW);
    ASSERT_TRUE(PumpMessagesUntil([&] { return SurfaceShows(m_picture, RGB(0, 0, 255)); }, 10s));
    m_picture.StopAnimation();
    EXPECT_EQ(m_picture.WorkersRunning(), 0);
}

TEST_F(AnimationWorkerTest, DestroyingTheWindowEndsTheWorker) {
    ASSERT_TRUE(Load(TwoFrames(65535)));
    m_picture.Start();
    ASSERT_EQ(m_picture.WorkersRunning(), 1);
    DestroyWindow(m_parent);
    EXPECT_EQ(m_picture.WorkersRunning(), 0);
}

TEST_F(AnimationWorkerTest, ClearWhileRunningStopsFirstThenReleases) {
    ASSERT_TRUE(Load(TwoFrames(5)));
    m_picture.Start();
    ASSERT_TRUE(PumpMessagesUntil([&] { return SurfaceShows(m_picture, RGB(0, 0, 255)); }, 10s));
    m_picture.Clear();
    EXPECT_EQ(m_picture.WorkersRunning(), 0);
    EXPECT_EQ(m_picture.FrameCount(), 0);
    EXPECT_EQ(m_picture.SurfaceDC(), nullptr);
}

// A picture whose first render hangs until the test lets it go, and whose stop gives up soon.
class HangingPicture : public CAnimatedPicture {
public:
    HangingPicture() {
        m_stopWaitMs = 20;
        m_entered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    }
    ~HangingPicture() override {
        SetEvent(m_release);
        StopAnimation();
        CloseHandle(m_entered);
        CloseHandle(m_release);
    }
    HANDLE m_entered;
    HANDLE m_release;
    void StopPatiently() { m_stopWaitMs = kStopWaitMs; }

protected:
    bool DrawCurrentFrame() override {
        SetEvent(m_entered);
        WaitForSingleObject(m_release, INFINITE);
        return CAnimatedPicture::DrawCurrentFrame();
    }
};

using HungWorkerTest = PictureWindowTest<HangingPicture>;

TEST_F(HungWorkerTest, AWorkerThatWillNotStopKeepsWhatItDrawsWithAndIsNeverDoubled) {
    ASSERT_TRUE(Load(TwoFrames(5)));
    m_picture.Start();
    ASSERT_EQ(WaitForSingleObject(m_picture.m_entered, 10000), WAIT_OBJECT_0);

    m_picture.StopAnimation(); // gives up while the render hangs
    EXPECT_EQ(m_picture.WorkersRunning(), 1);
    m_picture.Clear();
    EXPECT_EQ(m_picture.FrameCount(), 2) << "the frames were freed under the worker";
    EXPECT_NE(m_picture.SurfaceDC(), nullptr) << "the surface was freed under the worker";
    EXPECT_FALSE(Load(TwoFrames(5)));
    EXPECT_EQ(m_picture.FrameCount(), 2);
    m_picture.Start();
    EXPECT_EQ(m_picture.WorkersRunning(), 1);

    // Let go, the worker finds itself told to end; then the control works as before.
    SetEvent(m_picture.m_release);
    m_picture.StopPatiently();
    ASSERT_TRUE(PumpMessagesUntil([&] { return m_picture.WorkersRunning() == 0; }, 10s));
    m_picture.Start();
    EXPECT_EQ(m_picture.WorkersRunning(), 1);
    m_picture.Clear();
    EXPECT_EQ(m_picture.WorkersRunning(), 0);
    EXPECT_EQ(m_picture.FrameCount(), 0);
}

} // namespace
