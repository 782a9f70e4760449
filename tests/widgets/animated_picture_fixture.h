/*
 * Hosts a picture control as a subclassed static child of a popup parent, and supplies the pixel
 * comparison the tests are built on. SetUp makes both windows and attaches the control, Load feeds
 * it bytes through a global memory block, and TearDown destroys the windows. SurfacePixels copies
 * what the control has drawn into the same picture type that giflib's composition uses, so
 * Difference can hold one against the other.
 */
#pragma once

// The animated picture control in a window of its own on the headless display, with the
// worker's steps open to the test so that an animation can be walked frame by frame on the
// test's thread, without waiting out any delay.

#include "platform/gdi/surface_dc.h"
#include "platform/gdi/sys_colors.h"
#include "platform/user/controls/control_api.h"
#include "platform/user/window_api.h"
#include "tests/platform/picture/picture_loading.h"
#include "tests/widgets/giflib_composition.h"
#include "widgets/animated_picture.h"

#include <gtest/gtest.h>
#include <string>

class SteppedPicture : public CAnimatedPicture {
public:
    using CAnimatedPicture::AdvanceFrame;
    using CAnimatedPicture::DisposeCurrentFrame;
    using CAnimatedPicture::DrawCurrentFrame;
};

// The surface as it is now, read under the drawing lock since a worker may be drawing.
inline GiflibPicture SurfacePixels(const CAnimatedPicture& picture) {
    GiflibPicture shown;
    auto lock = LockDrawing();
    std::shared_ptr<Surface> surface = GetDCSurface(picture.SurfaceDC());
    // With no surface the result has no pixels, so a caller that may get here without one has to
    // check for that before using At.
    if (!surface) {
        return shown;
    }
    shown.width = picture.Width();
    shown.height = picture.Height();
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            shown.pixels.push_back(ColorRefFromPixel(surface->Pixel(x, y)));
        }
    }
    return shown;
}

// Empty when the two agree; otherwise where they first differ.
inline std::string Difference(const GiflibPicture& got, const GiflibPicture& want) {
    // Sizes are compared first so that the loops below stay inside both pictures.
    if (got.width != want.width || got.height != want.height) {
        return "size " + std::to_string(got.width) + "x" + std::to_string(got.height) +
               " instead of " + std::to_string(want.width) + "x" + std::to_string(want.height);
    }
    for (int y = 0; y < got.height; ++y) {
        for (int x = 0; x < got.width; ++x) {
            if (got.At(x, y) != want.At(x, y)) {
                char text[96];
                // A COLORREF keeps red in its lowest byte, so pure red prints as 0000FF and pure
                // blue as FF0000.
                std::snprintf(text, sizeof text, "(%d, %d) is %06X instead of %06X", x, y,
                              got.At(x, y), want.At(x, y));
                return text;
            }
        }
    }
    return {};
}

inline GiflibPicture Filled(int width, int height, COLORREF colour) {
    GiflibPicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<std::size_t>(width * height), colour);
    return picture;
}

template <typename Picture> class PictureWindowTest : public testing::Test {
protected:
    static constexpr int kLeft = 10;
    static constexpr int kTop = 20;

    void SetUp() override {
        RegisterStandardControls();
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "AnimatedPictureTestParent";
        // Runs again for each test, so the class may exist already; the result is ignored and the
        // window is created by class name either way.
        RegisterClassA(&windowClass);
        m_parent = CreateWindowExA(0, "AnimatedPictureTestParent", "", WS_POPUP | WS_VISIBLE, 0, 0,
                                   400, 200, nullptr, nullptr, nullptr, nullptr);
        HWND control =
            CreateWindowExA(0, kStaticClass, "Banner ...", WS_CHILD | WS_VISIBLE, kLeft, kTop, 50,
                            20, m_parent, reinterpret_cast<HMENU>(1010), nullptr, nullptr);
        ASSERT_TRUE(m_picture.SubclassWindow(control));
    }
    void TearDown() override {
        // A test may have destroyed the parent itself to see what the control does then.
        if (IsWindow(m_parent)) {
            DestroyWindow(m_parent);
        }
    }

    BOOL Load(const std::vector<std::uint8_t>& bytes) {
        HGLOBAL block = BlockWith(bytes, GMEM_MOVEABLE);
        BOOL loaded = m_picture.LoadFromMemory(block, static_cast<DWORD>(bytes.size()));
        // Freed whatever the load returned, and before the test draws anything.
        GlobalFree(block);
        return loaded;
    }

    RECT ControlRect() const {
        RECT rect{};
        // GetWindowRect answers in screen coordinates. Only the corner is converted to the
        // parent's, and the size is carried over: a 300 x 100 control at its starting place gives
        // {10, 20, 310, 120}.
        GetWindowRect(m_picture.m_hWnd, &rect);
        POINT corner{rect.left, rect.top};
        ScreenToClient(m_parent, &corner);
        return RECT{corner.x, corner.y, corner.x + rect.right - rect.left,
                    corner.y + rect.bottom - rect.top};
    }

    HWND m_parent = nullptr;
    // Still exists while TearDown destroys the window it is attached to, since the fixture's
    // members go only after TearDown.
    Picture m_picture;
};
