/*
 * Builds a shared palette by splitting boxes of colours, then looks colours up in it. The
 * constructor counts the pixels of all pictures, starts with one box and keeps splitting the
 * best-scoring one until the limit is reached or no box has two colours left. Each box then gives
 * its average as one palette entry. IndexOf searches that finished palette and remembers its
 * answers.
 */
#include "palette_quantizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace {

struct Entry {
    Rgb colour;
    std::uint64_t count;
};

using Box = std::vector<Entry>;

int Channel(const Rgb& colour, int channel) {
    return channel == 0 ? colour.r : channel == 1 ? colour.g : colour.b;
}

// The channel with the widest spread in the box, and that spread.
std::pair<int, int> WidestChannel(const Box& box) {
    int best = 0;
    int bestSpread = -1;
    for (int channel = 0; channel < 3; ++channel) {
        int low = 255;
        int high = 0;
        for (const Entry& e : box) {
            low = std::min(low, Channel(e.colour, channel));
            high = std::max(high, Channel(e.colour, channel));
        }
        // The strict comparison gives ties to the earlier channel, which keeps the result
        // repeatable.
        if (high - low > bestSpread) {
            best = channel;
            bestSpread = high - low;
        }
    }
    return {best, bestSpread};
}

// Boxes with a wide spread and many pixels are split first, so that large smooth areas (the
// sky) get fine steps and rare edge colours do not use up the palette.
double SplitScore(const Box& box) {
    // A single colour can't be split; the negative score tells the constructor to stop when no
    // better box exists.
    if (box.size() < 2) {
        return -1;
    }
    std::uint64_t pixels = 0;
    for (const Entry& e : box) {
        pixels += e.count;
    }
    // A spread of 40 over 10000 pixels scores 4000 and goes before a spread of 100 over 400
    // pixels, which scores 2000.
    return WidestChannel(box).second * std::sqrt(static_cast<double>(pixels));
}

// Cuts at the median pixel, not the median colour. The box must hold at least two entries so that
// neither half is empty.
std::pair<Box, Box> Split(Box box) {
    const int channel = WidestChannel(box).first;
    std::sort(box.begin(), box.end(), [channel](const Entry& a, const Entry& b) {
        const int ca = Channel(a.colour, channel);
        const int cb = Channel(b.colour, channel);
        // Equal channel values fall back to the whole colour, as std::sort doesn't keep the order
        // of equal elements.
        return ca != cb ? ca < cb : a.colour.Key() < b.colour.Key();
    });
    std::uint64_t total = 0;
    for (const Entry& e : box) {
        total += e.count;
    }
    std::uint64_t running = 0;
    std::size_t cut = 1;
    for (; cut < box.size(); ++cut) {
        running += box[cut - 1].count;
        if (running * 2 >= total) {
            break;
        }
    }
    // Counts 1, 1 and 6 never reach half before the last entry, so cut ends at 3 and is pulled
    // back to 2.
    cut = std::clamp<std::size_t>(cut, 1, box.size() - 1);
    return {Box(box.begin(), box.begin() + static_cast<std::ptrdiff_t>(cut)),
            Box(box.begin() + static_cast<std::ptrdiff_t>(cut), box.end())};
}

// Weights each colour by its pixels: three of value 10 and one of 20 give 12.5, rounded to 13. An
// empty box would divide by zero.
Rgb Average(const Box& box) {
    double r = 0;
    double g = 0;
    double b = 0;
    double n = 0;
    for (const Entry& e : box) {
        r += e.colour.r * static_cast<double>(e.count);
        g += e.colour.g * static_cast<double>(e.count);
        b += e.colour.b * static_cast<double>(e.count);
        n += static_cast<double>(e.count);
    }
    return {static_cast<std::uint8_t>(std::lround(r / n)),
            static_cast<std::uint8_t>(std::lround(g / n)),
            static_cast<std::uint8_t>(std::lround(b / n))};
}

} // namespace

PaletteQuantizer::PaletteQuantizer(const std::vector<RgbImage>& images, int maxColours) {
    // An ordered map gives the first box a fixed order.
    std::map<std::uint32_t, Entry> histogram;
    for (const RgbImage& image : images) {
        for (const Rgb& pixel : image.pixels) {
            auto [it, added] = histogram.try_emplace(pixel.Key(), Entry{pixel, 0});
            ++it->second.count;
        }
    }
    std::vector<Box> boxes(1);
    for (const auto& [key, entry] : histogram) {
        boxes[0].push_back(entry);
    }
    while (static_cast<int>(boxes.size()) < maxColours) {
        auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return SplitScore(a) < SplitScore(b);
        });
        // Stopping here means each box holds one colour, so the palette is exact.
        if (SplitScore(*widest) < 0) {
            break;
        }
        auto [low, high] = Split(std::move(*widest));
        *widest = std::move(low);
        // Appending may reallocate and invalidate widest, so the low half must be stored first.
        boxes.push_back(std::move(high));
    }
    for (const Box& box : boxes) {
        m_palette.push_back(Average(box));
    }
}

// The cache stays valid because the palette doesn't change after construction.
int PaletteQuantizer::IndexOf(const Rgb& colour) {
    auto found = m_nearest.find(colour.Key());
    if (found != m_nearest.end()) {
        return found->second;
    }
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < m_palette.size(); ++i) {
        const int dr = colour.r - m_palette[i].r;
        const int dg = colour.g - m_palette[i].g;
        const int db = colour.b - m_palette[i].b;
        // Green weighs most and blue least for the eye.
        const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        // On a tie the lowest index wins. The largest possible distance is 9 * 255 * 255 = 585225,
        // well within an int.
        if (distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    m_nearest.emplace(colour.Key(), best);
    return best;
}
