#pragma once

// Reading the WAV file a running kestrune writes and finding its tones in it. The file grows
// in real time while the program runs, so it is read up to its current end whatever the
// header says; the header's own sizes are checked only once the program has ended.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

struct WavTones {
    unsigned sampleRate = 0;
    std::vector<std::int16_t> samples;

    // The file as far as it has been written; an empty recording when it has no header yet.
    static WavTones Read(const std::string& path);
    // The sample rate and how many samples the file holds now, from its header and size
    // alone (cheap enough to ask again and again while waiting); zeros without a header.
    struct Length {
        unsigned sampleRate = 0;
        std::size_t samples = 0;
    };
    static Length LengthOf(const std::string& path);

    std::size_t SamplesIn(double milliseconds) const {
        return static_cast<std::size_t>(milliseconds * sampleRate / 1000.0 + 0.5);
    }
    double MillisecondsOf(std::size_t count) const { return count * 1000.0 / sampleRate; }

    // The share of the stretch's energy that lies at this frequency (Goertzel's one bin, 0 to
    // about 1): near 1 for a steady tone of that frequency; near 0 for silence and for a tone
    // whole cycles of the stretch away (10 Hz away over 100 ms).
    double ShareAt(double frequency, std::size_t begin, std::size_t length) const;
    // The first sample, at or after `from`, that is not silence.
    std::optional<std::size_t> FirstSound(std::size_t from) const;
    // The first stretch, starting at or after `from` in hops of `hop` samples, of which at
    // least `share` is the given frequency; its start.
    std::optional<std::size_t> FindTone(double frequency, std::size_t from, std::size_t window,
                                        std::size_t hop, double share = 0.9) const;
    // How far, from `begin`, the stretches of `window` samples starting there stay at least
    // `share` this frequency. Found from the first such stretch with the same share, it is the
    // tone's length to within a fraction of the window.
    std::size_t ToneLength(double frequency, std::size_t begin, std::size_t window, std::size_t hop,
                           double share = 0.5) const;
    // The largest magnitude over [begin, end).
    int Peak(std::size_t begin, std::size_t end) const;
};
