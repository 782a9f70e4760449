#include "tests/platform/picture/banner_cuts.h"
#include "tests/platform/picture/loader_fuzz/picture_loader_check.h"

#include <filesystem>
#include <gtest/gtest.h>

// The loader's fuzz inputs run through the same checks in the ordinary test run, with any
// compiler: the GIF seeds the stream reader is fuzzed with, the banner's cuts and every input
// that ever broke the loader.

namespace {

int ReplayFolder(const std::filesystem::path& folder) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".gif") {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        const gif_fixtures::Bytes bytes = gif_fixtures::ReadFile(entry.path().string());
        EXPECT_EQ(CheckPictureLoader(bytes.data(), bytes.size()), "");
        ++files;
    }
    return files;
}

TEST(PictureLoaderFuzzInputs, SeedsAndRegressionsPass) {
    EXPECT_GT(ReplayFolder(VELTRANE_GIF_SEEDS), 0);
    ReplayFolder(VELTRANE_LOADER_REGRESSIONS);
}

TEST(PictureLoaderFuzzInputs, BannerAndItsCutsPass) {
    const gif_fixtures::Bytes banner = gif_fixtures::ReadFile(VELTRANE_BANNER_GIF);
    EXPECT_EQ(CheckPictureLoader(banner.data(), banner.size()), "");
    for (const BannerCut& cut : CutBanner(banner)) {
        EXPECT_EQ(CheckPictureLoader(cut.bytes.data(), cut.bytes.size()), "");
    }
}

} // namespace
