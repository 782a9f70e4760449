#pragma once

// Measuring recorded sound in tests: reading WAV and raw files, fitting a sine to a stretch of
// samples, measuring a frequency, and the share of energy below a cutoff around a point.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

struct Recording {
    unsigned sampleRate = 0;
    std::vector<std::int16_t> samples;
};

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::uint32_t LE(const std::vector<unsigned char>& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | bytes[at + i];
    }
    return value;
}

inline std::vector<std::int16_t> SamplesOf(const std::vector<unsigned char>& bytes,
                                           std::size_t from, std::size_t count) {
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = static_cast<std::int16_t>(LE(bytes, from + 2 * i, 2));
    }
    return samples;
}

// A 16-bit mono PCM WAV file as a player would read it: through its header. An empty
// recording when the header is not one.
inline Recording ReadWav(const std::string& path) {
    std::vector<unsigned char> bytes = ReadBytes(path);
    Recording recording;
    if (bytes.size() < 44 || LE(bytes, 0, 4) != 0x46464952 || LE(bytes, 8, 4) != 0x45564157 ||
        LE(bytes, 4, 4) != bytes.size() - 8 || LE(bytes, 20, 2) != 1 || LE(bytes, 22, 2) != 1 ||
        LE(bytes, 34, 2) != 16 || LE(bytes, 36, 4) != 0x61746164) {
        return recording;
    }
    std::uint32_t dataBytes = LE(bytes, 40, 4);
    if (44 + static_cast<std::size_t>(dataBytes) != bytes.size()) {
        return recording;
    }
    recording.sampleRate = LE(bytes, 24, 4);
    recording.samples = SamplesOf(bytes, 44, dataBytes / 2);
    return recording;
}

// Least-squares fit of a sine of the given frequency (free amplitude and phase) to samples
// [begin, end); the largest difference between fit and samples says whether the stretch is
// that one tone and nothing else.
struct SineFit {
    double amplitude = 0;
    double largestError = 0;
    double squaredError = 0;
};

inline SineFit FitSine(const std::vector<std::int16_t>& s, std::size_t begin, std::size_t end,
                       double frequency, unsigned rate) {
    double w = 2 * std::numbers::pi * frequency / rate;
    double cc = 0, ss = 0, cs = 0, xc = 0, xs = 0;
    for (std::size_t n = begin; n < end; ++n) {
        double c = std::cos(w * static_cast<double>(n - begin));
        double si = std::sin(w * static_cast<double>(n - begin));
        cc += c * c;
        ss += si * si;
        cs += c * si;
        xc += s[n] * c;
        xs += s[n] * si;
    }
    double det = cc * ss - cs * cs;
    double a = (xc * ss - xs * cs) / det;
    double b = (xs * cc - xc * cs) / det;
    SineFit fit{std::hypot(a, b), 0, 0};
    for (std::size_t n = begin; n < end; ++n) {
        double t = w * static_cast<double>(n - begin);
        double error = std::abs(s[n] - (a * std::cos(t) + b * std::sin(t)));
        fit.largestError = std::max(fit.largestError, error);
        fit.squaredError += error * error;
    }
    return fit;
}

// The frequency of the stretch [begin, end), measured from how far the phase of a single-bin
// transform (Goertzel's one frequency) moves between its two halves.
inline double MeasureFrequency(const std::vector<std::int16_t>& s, std::size_t begin,
                               std::size_t end, double nominal, unsigned rate) {
    std::size_t half = (end - begin) / 2;
    auto bin = [&](std::size_t from) {
        std::complex<double> sum;
        for (std::size_t n = from; n < from + half; ++n) {
            sum += static_cast<double>(s[n]) *
                   std::polar(1.0, -2 * std::numbers::pi * nominal * static_cast<double>(n) / rate);
        }
        return sum;
    };
    double turn = std::arg(bin(begin + half) / bin(begin));
    return nominal + turn * rate / (2 * std::numbers::pi * static_cast<double>(half));
}

inline void Fft(std::vector<std::complex<double>>& a) {
    std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        std::complex<double> step =
            std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (std::size_t k = 0; k < len / 2; ++k) {
                std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// Energy below `cutoff` Hz against all energy, in dB, in a window of 2048 samples centred on
// `center` (Blackman-Harris, so the window's own leakage stays far below what is measured).
template <typename Sample>
double LowBandDb(const std::vector<Sample>& s, std::size_t center, double cutoff, unsigned rate) {
    constexpr std::size_t kWindow = 2048;
    std::vector<std::complex<double>> a(kWindow);
    for (std::size_t i = 0; i < kWindow; ++i) {
        std::size_t n = center + i;
        double x = n >= kWindow / 2 && n - kWindow / 2 < s.size() ? s[n - kWindow / 2] : 0.0;
        double t = 2 * std::numbers::pi * static_cast<double>(i) / (kWindow - 1);
        double w =
            0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) - 0.01168 * std::cos(3 * t);
        a[i] = x * w;
    }
    Fft(a);
    double low = 0, all = 0;
    for (std::size_t k = 0; k <= kWindow / 2; ++k) {
        double power = std::norm(a[k]);
        all += power;
        if (static_cast<double>(k) * rate / kWindow < cutoff) {
            low += power;
        }
    }
    return 10 * std::log10((low + 1e-30) / all);
}
