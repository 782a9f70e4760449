#include "platform/audio/wav_file_writer.h"
#include "tests/platform/audio/sound_analysis.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The data size the header on disk gives, and how many data bytes the file holds.
struct OnDisk {
    std::uint32_t headerData;
    std::size_t fileData;
};

OnDisk Look(const std::string& path) {
    std::vector<unsigned char> bytes = ReadBytes(path);
    return {bytes.size() >= 44 ? LE(bytes, 40, 4) : 0, bytes.size() >= 44 ? bytes.size() - 44 : 0};
}

// Appends stream in faster than the header may follow: it says what it said at the last
// rewrite, never more than the file holds, is rewritten once its interval has passed, and
// describes every sample once the file is closed.
TEST(WavFileWriterTest, TheHeaderFollowsNoOftenerThanItsIntervalAndIsWholeWhenClosed) {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("veltrane-writer-" + std::to_string(getpid()) + ".wav"))
                           .string();
    std::vector<std::int16_t> block(480, 1000);
    std::size_t appended = 0;
    {
        WavFileWriter writer;
        auto opened = std::chrono::steady_clock::now();
        ASSERT_TRUE(writer.Open(path, 48000));
        for (int i = 0; i < 50; ++i) {
            ASSERT_TRUE(writer.Append(block.data(), block.size()));
            appended += block.size();
        }
        OnDisk early = Look(path);
        EXPECT_EQ(early.fileData, 2 * appended);
        if (std::chrono::steady_clock::now() - opened < WavFileWriter::kHeaderInterval) {
            EXPECT_EQ(early.headerData, 0u) << "the header was rewritten too soon";
        }
        std::optional<OnDisk> rewritten;
        auto until = opened + 20 * WavFileWriter::kHeaderInterval;
        while (!rewritten && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ASSERT_TRUE(writer.Append(block.data(), block.size()));
            appended += block.size();
            OnDisk now = Look(path);
            EXPECT_LE(now.headerData, now.fileData);
            if (now.headerData != 0) {
                rewritten = now;
            }
        }
        ASSERT_TRUE(rewritten);
        EXPECT_GE(std::chrono::steady_clock::now() - opened, WavFileWriter::kHeaderInterval);
        EXPECT_EQ(rewritten->headerData, rewritten->fileData);
        ASSERT_TRUE(writer.Append(block.data(), block.size()));
        appended += block.size();
    }
    Recording closed = ReadWav(path);
    std::filesystem::remove(path);
    EXPECT_EQ(closed.sampleRate, 48000u);
    EXPECT_EQ(closed.samples.size(), appended);
}

} // namespace
