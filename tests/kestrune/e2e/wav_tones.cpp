/*
 * Reads recorded 16-bit WAV files and measures the tones in them. Read loads the samples for
 * analysis, while LengthOf looks only at the header and the file size, which suits repeated
 * polling of a growing recording. The tone searches slide a window over the samples and ask
 * ShareAt how much of its energy lies at one frequency. Positions and lengths are counted in
 * samples, not in time.
 */
#include "tests/kestrune/e2e/wav_tones.h"

#include <algorithm>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Starts at the highest byte and shifts down to the first, so 44 AC 00 00 in hex gives 0xAC44, or
// 44100. The caller makes sure the bytes are there.
std::uint32_t LittleEndian(const std::vector<unsigned char>& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// The header a recording begins with: RIFF, then the data chunk 36 bytes in.
constexpr std::size_t kHeaderSize = 44;

// The size test comes first and keeps the reads in range. The constants are the chunk names read
// as little-endian numbers: the R of RIFF, 0x52, is the lowest byte.
bool HasHeader(const std::vector<unsigned char>& bytes) {
    return bytes.size() >= kHeaderSize && LittleEndian(bytes, 0, 4) == 0x46464952 &&
           LittleEndian(bytes, 36, 4) == 0x61746164;
}

// Quieter than this is silence: the renderer's level is a quarter of full scale, and its
// ramps reach this within their first samples.
constexpr int kSilence = 64;

} // namespace

WavTones WavTones::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    WavTones wav;
    if (!HasHeader(bytes)) {
        return wav;
    }
    wav.sampleRate = LittleEndian(bytes, 24, 4);
    // Counted from the file's size and not from the header's data length, so an unfinished
    // recording can be read too. An odd last byte is dropped: 1045 bytes give 500 samples.
    std::size_t count = (bytes.size() - kHeaderSize) / 2;
    wav.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        wav.samples[i] = static_cast<std::int16_t>(LittleEndian(bytes, kHeaderSize + 2 * i, 2));
    }
    return wav;
}

WavTones::Length WavTones::LengthOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes(kHeaderSize);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(kHeaderSize));
    // Cut to what was really read, so that a file shorter than a header fails HasHeader instead of
    // passing on zero bytes.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!HasHeader(bytes) || error || size < kHeaderSize) {
        return {};
    }
    return Length{LittleEndian(bytes, 24, 4), static_cast<std::size_t>((size - kHeaderSize) / 2)};
}

// Correlates the window with one frequency and returns about 1 for a pure sine there. A window
// that runs past the end, is empty or holds only zeros gives 0, which also avoids dividing by
// zero.
double WavTones::ShareAt(double frequency, std::size_t begin, std::size_t length) const {
    if (begin + length > samples.size() || length == 0) {
        return 0;
    }
    std::complex<double> sum;
    double energy = 0;
    for (std::size_t n = 0; n < length; ++n) {
        double x = samples[begin + n];
        sum += x * std::polar(1.0, -2 * std::numbers::pi * frequency * static_cast<double>(n) /
                                       sampleRate);
        energy += x * x;
    }
    if (energy <= 0) {
        return 0;
    }
    // A sine of amplitude a gives |sum| = a N / 2 and energy a^2 N / 2.
    return 2 * std::norm(sum) / (static_cast<double>(length) * energy);
}

std::optional<std::size_t> WavTones::FirstSound(std::size_t from) const {
    for (std::size_t n = from; n < samples.size(); ++n) {
        if (std::abs(samples[n]) > kSilence) {
            return n;
        }
    }
    return std::nullopt;
}

// The answer is the start of the first window that passes, so it is only as fine as hop, which
// must not be zero or the loop would stand still.
std::optional<std::size_t> WavTones::FindTone(double frequency, std::size_t from,
                                              std::size_t window, std::size_t hop,
                                              double share) const {
    for (std::size_t at = from; at + window <= samples.size(); at += hop) {
        if (ShareAt(frequency, at, window) >= share) {
            return at;
        }
    }
    return std::nullopt;
}

std::size_t WavTones::ToneLength(double frequency, std::size_t begin, std::size_t window,
                                 std::size_t hop, double share) const {
    std::size_t at = begin;
    // Stops at the first window that fails, so the same tone coming back later is not counted.
    while (at + window <= samples.size() && ShareAt(frequency, at, window) >= share) {
        at += hop;
    }
    // Without the test for begin, the unsigned subtraction could wrap round when the very first
    // window fails.
    return at == begin ? 0 : at - hop - begin;
}

// The end is clipped to the recording, and an empty range gives 0.
int WavTones::Peak(std::size_t begin, std::size_t end) const {
    int peak = 0;
    for (std::size_t n = begin; n < std::min(end, samples.size()); ++n) {
        peak = std::max(peak, std::abs(static_cast<int>(samples[n])));
    }
    return peak;
}
