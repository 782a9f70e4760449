// The animated banner as a user meets it on the X desktop: it plays its 20 pictures in a loop
// and changes nothing else on the screen, and the whole picture is a link to the portal's page.
#include "tests/kestrune/e2e/kestrune_desktop.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace kestrune_controls;

constexpr int kBannerWidth = 300;
constexpr int kBannerHeight = 100;

class BannerEndToEnd : public KestruneDesktopTest {
protected:
    // The picture's rectangle: the template's banner corner, the picture's size.
    static ScreenRect Banner(const KestruneRun& run) {
        const ScreenRect area = run.Area(kBanner);
        return ScreenRect{area.x, area.y, kBannerWidth, kBannerHeight};
    }
};

bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

TEST_F(BannerEndToEnd, OnlyTheBannerChangesAndItLoopsThroughTwentyPictures) {
    KestruneRun run;
    ASSERT_TRUE(run.Start("banner"));
    const ScreenRect banner = Banner(run);
    // The pointer away from the window, so that nothing of it reacts to hovering.
    Desktop().MovePointer(1270, 790);

    const Surface first = Desktop().Screenshot("banner-first");
    const auto taken = std::chrono::steady_clock::now();
    Surface second;
    // A quarter of a second later; a frame lasts 200 ms, so the banner has moved on by then.
    ASSERT_TRUE(CTestDesktop::WaitUntil([&] {
        second = Desktop().Capture();
        return std::chrono::steady_clock::now() - taken >= 250ms;
    }));
    CTestDesktop::SaveArtifact(second, "kestrune/banner-250ms-later");
    std::optional<ScreenRect> changed = ChangedArea(first, second);
    ASSERT_TRUE(changed) << "the banner did not move on";
    EXPECT_TRUE(Inside(*changed, banner))
        << "changed: " << changed->x << "," << changed->y << " " << changed->width << "x"
        << changed->height << "; banner: " << banner.x << "," << banner.y;

    // The banner's pictures as they come, each counted once it has been seen on two captures
    // running, and again each time it comes back after another. Twenty pictures come back:
    // the loop. (A capture can miss a picture when the machine is busy; a picture caught half
    // presented would come only once, and is not counted.)
    struct Picture {
        Surface pixels;
        int comings = 0;
    };
    std::vector<Picture> seen;
    int showing = -1;
    Surface last = Desktop().CaptureArea(banner);
    const auto returned = [&] {
        return std::count_if(seen.begin(), seen.end(),
                             [](const Picture& p) { return p.comings >= 2; });
    };
    CTestDesktop::WaitUntil(
        [&] {
            Surface now = Desktop().CaptureArea(banner);
            const bool steady = SamePixels(now, last);
            last = std::move(now);
            if (!steady || (showing >= 0 &&
                            SamePixels(seen[static_cast<std::size_t>(showing)].pixels, last))) {
                return false;
            }
            auto known = std::find_if(seen.begin(), seen.end(),
                                      [&](const Picture& p) { return SamePixels(p.pixels, last); });
            if (known == seen.end()) {
                seen.push_back(Picture{last, 0});
                known = seen.end() - 1;
            }
            ++known->comings;
            showing = static_cast<int>(known - seen.begin());
            return returned() >= 20;
        },
        20s);
    EXPECT_EQ(returned(), 20) << seen.size() << " different pictures seen";
    EXPECT_LE(seen.size(), 20u) << "a picture that does not belong to the loop stayed on show";
    ASSERT_FALSE(seen.empty());
    CTestDesktop::SaveArtifact(seen.front().pixels, "kestrune/banner-picture-first");
    CTestDesktop::SaveArtifact(seen.back().pixels, "kestrune/banner-picture-last");

    Desktop().Key("Escape");
    EXPECT_EQ(run.WaitExit(), 0);
}

TEST_F(BannerEndToEnd, TheWholePictureShowsTheHandAndOpensThePortal) {
    // The desktop's opener, replaced by one that writes down what it was asked to open.
    KestruneRun run;
    const std::filesystem::path folder = run.ConfigHome().parent_path() / "opener";
    std::filesystem::create_directories(folder);
    const std::filesystem::path record = folder / "opened";
    std::ofstream(folder / "xdg-open")
        << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record.string() << ".tmp'\nmv '"
        << record.string() << ".tmp' '" << record.string() << "'\n";
    std::filesystem::permissions(folder / "xdg-open", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (folder.string() + ":" + path).c_str(), 1);
    const bool started = run.Start("banner-link");
    setenv("PATH", path.c_str(), 1);
    ASSERT_TRUE(started);

    const ScreenRect banner = Banner(run);
    const auto isHand = [](const std::optional<ShownCursor>& shown) {
        return shown && shown->pixels.Width() == 32 && shown->hotX == 6 && shown->hotY == 0;
    };
    // The corners of the picture, the far one well outside the template's banner area.
    const std::pair<int, int> corners[] = {
        {banner.x + 1, banner.y + 1},
        {banner.x + banner.width - 2, banner.y + 1},
        {banner.x + 1, banner.y + banner.height - 2},
        {banner.x + banner.width - 2, banner.y + banner.height - 2},
    };
    for (auto [x, y] : corners) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        Desktop().MovePointer(x, y);
        EXPECT_TRUE(CTestDesktop::WaitUntil([&] { return isHand(Desktop().CursorShown()); }));
    }
    // Just past the picture's right edge, the arrow again.
    Desktop().MovePointer(banner.x + banner.width + 3, banner.y + banner.height / 2);
    EXPECT_TRUE(CTestDesktop::WaitUntil([&] {
        std::optional<ShownCursor> shown = Desktop().CursorShown();
        return shown && !isHand(shown);
    }));

    Desktop().Click(banner.x + banner.width - 2, banner.y + banner.height - 2);
    ASSERT_TRUE(CTestDesktop::WaitUntil([&] { return std::filesystem::exists(record); }));
    std::string address;
    std::ifstream(record) >> address;
    EXPECT_EQ(address, "https://www.nuvorix.com/veltrane/");
    Desktop().Screenshot("banner-clicked");

    Desktop().Key("Escape");
    EXPECT_EQ(run.WaitExit(), 0);
}

} // namespace
