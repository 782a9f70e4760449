#include "platform/display/x11/tray/tray_icon_image.h"

#include <gtest/gtest.h>

namespace {

TrayIconImage Solid(int size, std::uint32_t colour) {
    return TrayIconImage{size, size, std::vector<std::uint32_t>(size * size, colour)};
}

TEST(TrayIconImage, KeepsTheShapeAndCentresTheIconInTheCell) {
    std::vector<std::uint32_t> cell = ScaleTrayIcon({Solid(16, 0xFFFF0000)}, 24, 20);
    ASSERT_EQ(cell.size(), 24u * 20u);
    // 16 x 16 grows to 20 x 20, two columns of room on either side.
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 24; ++x) {
            std::uint32_t expected = (x >= 2 && x < 22) ? 0xFFFF0000 : 0;
            ASSERT_EQ(cell[y * 24 + x], expected) << x << "," << y;
        }
    }
}

TEST(TrayIconImage, TakesTheSizeClosestToTheCell) {
    const std::vector<TrayIconImage> sizes = {Solid(32, 0xFF00FF00), Solid(16, 0xFFFF0000)};
    const std::pair<int, std::uint32_t> cases[] = {
        {16, 0xFFFF0000}, // exact
        {12, 0xFFFF0000}, // the smallest that covers it
        {24, 0xFF00FF00},
        {48, 0xFF00FF00}, // nothing covers it: the largest
    };
    for (const auto& [size, colour] : cases) {
        std::vector<std::uint32_t> cell = ScaleTrayIcon(sizes, size, size);
        EXPECT_EQ(cell[(size / 2) * size + size / 2], colour) << size;
        EXPECT_EQ(cell[0], colour) << size;
    }
}

TEST(TrayIconImage, ShrinkingAveragesWithoutDarkeningEdges) {
    // Opaque white, opaque black, and a transparent row: a half-covered mid grey.
    TrayIconImage mixed{2, 2, {0xFFFFFFFF, 0xFF000000, 0x00000000, 0x00000000}};
    EXPECT_EQ(ScaleTrayIcon({mixed}, 1, 1), std::vector<std::uint32_t>{0x80808080});
    // Transparent black beside opaque red gives half-transparent red, not dark red.
    TrayIconImage edge{2, 2, {0xFFFF0000, 0x00000000, 0xFFFF0000, 0x00000000}};
    EXPECT_EQ(ScaleTrayIcon({edge}, 1, 1), std::vector<std::uint32_t>{0x80FF0000});
}

TEST(TrayIconImage, NothingToDrawGivesATransparentCell) {
    EXPECT_EQ(ScaleTrayIcon({}, 2, 2), std::vector<std::uint32_t>(4, 0));
    EXPECT_EQ(ScaleTrayIcon({TrayIconImage{4, 4, {1, 2}}}, 2, 1),
              std::vector<std::uint32_t>(2, 0)); // pixels missing: not used
    EXPECT_TRUE(ScaleTrayIcon({Solid(16, 0xFFFFFFFF)}, 0, 16).empty());
}

} // namespace
