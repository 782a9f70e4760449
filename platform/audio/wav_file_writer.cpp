#include "platform/audio/wav_file_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t kHeaderBytes = 44;
// A RIFF file's sizes are 32 bits; beyond this the data would no longer be described.
constexpr std::uint64_t kLargestData = 0xFFFFFFFFull - (kHeaderBytes - 8);

void PutLE(unsigned char* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        at[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

bool WriteAllAt(int fd, const void* data, std::size_t size, off_t offset) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        ssize_t written = pwrite(fd, bytes, size, offset);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            errno = written == 0 ? ENOSPC : errno;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
        offset += written;
    }
    return true;
}

} // namespace

WavFileWriter::~WavFileWriter() {
    if (m_fd >= 0) {
        if (m_headerDataBytes != m_dataBytes) {
            WriteHeader();
        }
        close(m_fd);
    }
}

bool WavFileWriter::Open(const std::string& path, unsigned sampleRate) {
    // O_NONBLOCK: a named pipe with no reader is refused rather than waited on.
    m_fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
    m_sampleRate = sampleRate;
    m_dataBytes = 0;
    return m_fd >= 0 && WriteHeader();
}

bool WavFileWriter::Append(const std::int16_t* samples, std::size_t frames) {
    if (m_fd < 0 || m_dataBytes + frames * 2 > kLargestData) {
        errno = m_fd < 0 ? EBADF : EFBIG;
        return false;
    }
    if (!WriteSamples(samples, frames)) {
        return false;
    }
    // Rewriting the header is a write of its own; each append would make it several a second.
    if (std::chrono::steady_clock::now() - m_headerWrittenAt < kHeaderInterval) {
        return true;
    }
    return WriteHeader();
}

// A little-endian machine writes the samples as they are, in one call; another one turns them
// into the file's order a block at a time.
bool WavFileWriter::WriteSamples(const std::int16_t* samples, std::size_t frames) {
    if constexpr (std::endian::native == std::endian::little) {
        if (!WriteAllAt(m_fd, samples, frames * 2,
                        static_cast<off_t>(kHeaderBytes + m_dataBytes))) {
            return false;
        }
        m_dataBytes += frames * 2;
        return true;
    }
    std::array<unsigned char, 65536> bytes;
    std::size_t done = 0;
    while (done < frames) {
        std::size_t count = std::min(frames - done, bytes.size() / 2);
        for (std::size_t i = 0; i < count; ++i) {
            PutLE(&bytes[2 * i], static_cast<std::uint16_t>(samples[done + i]), 2);
        }
        if (!WriteAllAt(m_fd, bytes.data(), count * 2,
                        static_cast<off_t>(kHeaderBytes + m_dataBytes))) {
            return false;
        }
        m_dataBytes += count * 2;
        done += count;
    }
    return true;
}

bool WavFileWriter::WriteHeader() {
    std::array<unsigned char, kHeaderBytes> header{};
    auto dataBytes = static_cast<std::uint32_t>(m_dataBytes);
    PutLE(&header[0], 0x46464952, 4); // "RIFF"
    PutLE(&header[4], dataBytes + kHeaderBytes - 8, 4);
    PutLE(&header[8], 0x45564157, 4);  // "WAVE"
    PutLE(&header[12], 0x20746d66, 4); // "fmt "
    PutLE(&header[16], 16, 4);
    PutLE(&header[20], 1, 2); // PCM
    PutLE(&header[22], 1, 2); // mono
    PutLE(&header[24], m_sampleRate, 4);
    PutLE(&header[28], m_sampleRate * 2, 4);
    PutLE(&header[32], 2, 2);
    PutLE(&header[34], 16, 2);
    PutLE(&header[36], 0x61746164, 4); // "data"
    PutLE(&header[40], dataBytes, 4);
    m_headerWrittenAt = std::chrono::steady_clock::now();
    m_headerDataBytes = m_dataBytes;
    return WriteAllAt(m_fd, header.data(), header.size(), 0);
}
