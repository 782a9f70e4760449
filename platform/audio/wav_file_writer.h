#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A 16-bit PCM mono WAV file written as the sound plays. The header's sizes are rewritten after
// every append, so the file is complete and playable whenever the process stops.
class WavFileWriter {
public:
    WavFileWriter() = default;
    ~WavFileWriter();
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    // Creates (or empties) the file and writes a header for no samples.
    bool Open(const std::string& path, unsigned sampleRate);
    bool Append(const std::int16_t* samples, std::size_t frames);

private:
    bool WriteHeader();

    int m_fd = -1;
    unsigned m_sampleRate = 0;
    std::uint64_t m_dataBytes = 0;
};
