#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

// A 16-bit PCM mono WAV file written as the sound plays. The header's sizes are rewritten with
// an append that comes kHeaderInterval or more after the last rewrite, and when the writer
// closes the file: a file whose process was killed still plays, through its header, what had
// been appended up to the last rewrite, and one closed in order describes every sample.
class WavFileWriter {
public:
    // The stream sink hands the file what has played about once a second, in two or three
    // appends close together: each hand-over rewrites the header once.
    static constexpr auto kHeaderInterval = std::chrono::milliseconds(500);

    WavFileWriter() = default;
    ~WavFileWriter();
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    // Creates (or empties) the file and writes a header for no samples.
    bool Open(const std::string& path, unsigned sampleRate);
    bool Append(const std::int16_t* samples, std::size_t frames);

private:
    bool WriteSamples(const std::int16_t* samples, std::size_t frames);
    bool WriteHeader();

    int m_fd = -1;
    unsigned m_sampleRate = 0;
    std::uint64_t m_dataBytes = 0;
    std::uint64_t m_headerDataBytes = 0; // what the header on disk says
    std::chrono::steady_clock::time_point m_headerWrittenAt{};
};
