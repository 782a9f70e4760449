/*
 * Feeds stored GIF files byte for byte to CheckGifReader and expects the empty string it returns
 * on success, so a failure prints the broken rule.
 */
#include "tests/widgets/fuzz/gif_reader_check.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

// Every seed and every input that ever broke the fuzzer runs through the same checks in the
// ordinary test run, with any compiler.

namespace {

void ReplayFolder(const std::filesystem::path& folder) {
    int files = 0;
    // Not recursive, so inputs in subfolders are not replayed; a missing folder throws.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                              std::istreambuf_iterator<char>()};
        EXPECT_EQ(CheckGifReader(bytes.data(), bytes.size()), "");
        ++files;
    }
    // An empty folder would otherwise pass without checking anything.
    EXPECT_GT(files, 0) << folder << " holds no inputs";
}

TEST(GifReaderFuzzInputs, SeedCorpusPasses) {
    ReplayFolder(VELTRANE_FUZZ_DIR "/corpus");
}

TEST(GifReaderFuzzInputs, RegressionsPass) {
    ReplayFolder(VELTRANE_FUZZ_DIR "/regressions");
}

TEST(GifReaderFuzzInputs, BannerPasses) {
    std::ifstream file(VELTRANE_BANNER_GIF, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    // A file that cannot be opened reads as no bytes, so this stops the test before an empty input
    // is checked.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(CheckGifReader(bytes.data(), bytes.size()), "");
}

} // namespace
