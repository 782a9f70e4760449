/*
 * Supplies the palettes for the indexed images and finds a pixel's place in them. reducedPalette
 * keeps the exact colours if they fit and otherwise splits them into boxes by median cut, one
 * averaged entry a box. nearestIndex returns a position, so an image must be stored with the very
 * palette it was matched against.
 */
#include "tools/artwork/palette.h"

#include <algorithm>
#include <array>
#include <limits>
#include <set>
#include <tuple>

namespace artwork {

Palette vga16() {
    // The order is the meaning of the stored indices. Black comes first because putDib gives clear
    // pixels index 0.
    return {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
            {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
            {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
            {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
}

Palette monochrome() {
    return {{0, 0, 0}, {255, 255, 255}};
}

namespace {

using Box = std::vector<Rgb>;

int channel(const Rgb& c, int which) {
    return which == 0 ? c.r : which == 1 ? c.g : c.b;
}

// The channel with the widest spread and that spread.
std::pair<int, int> widest(const Box& box) {
    std::array<int, 3> lo{255, 255, 255}, hi{0, 0, 0};
    for (const Rgb& c : box) {
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], channel(c, k));
            hi[k] = std::max(hi[k], channel(c, k));
        }
    }
    int best = 0;
    for (int k = 1; k < 3; ++k) {
        // On a tie the earlier channel wins, in the order red, green, blue.
        if (hi[k] - lo[k] > hi[best] - lo[best]) {
            best = k;
        }
    }
    return {best, hi[best] - lo[best]};
}

Rgb average(const Box& box) {
    long r = 0, g = 0, b = 0;
    for (const Rgb& c : box) {
        r += c.r;
        g += c.g;
        b += c.b;
    }
    const long n = static_cast<long>(box.size());
    // Adding n / 2 rounds to the nearest value: 10 and 13 give (23 + 1) / 2 = 12. The box must not
    // be empty, as its size is the divisor.
    return Rgb{static_cast<std::uint8_t>((r + n / 2) / n),
               static_cast<std::uint8_t>((g + n / 2) / n),
               static_cast<std::uint8_t>((b + n / 2) / n)};
}

} // namespace

Palette reducedPalette(const Canvas& canvas, std::size_t maxColours) {
    Box all;
    std::set<std::tuple<int, int, int>> distinct;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const Pixel p = canvas.at(x, y);
            // The same limit as in putDib, so pixels that become clear in an icon use up no
            // entries.
            if (p.a >= 128) {
                // Repeats are kept here, so frequent colours weigh more in the medians and
                // averages; the set only counts different ones.
                all.push_back(Rgb{p.r, p.g, p.b});
                distinct.insert({p.r, p.g, p.b});
            }
        }
    }
    if (distinct.size() <= maxColours) {
        Palette exact;
        for (const auto& [r, g, b] : distinct) {
            exact.push_back(Rgb{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                static_cast<std::uint8_t>(b)});
        }
        return exact;
    }
    std::vector<Box> boxes{all};
    while (boxes.size() < maxColours) {
        // Picks the box with the widest spread in one channel, not the one with the most pixels.
        auto target = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return widest(a).second < widest(b).second;
        });
        if (widest(*target).second == 0) {
            break;
        }
        const int k = widest(*target).first;
        std::stable_sort(target->begin(), target->end(),
                         [k](const Rgb& a, const Rgb& b) { return channel(a, k) < channel(b, k); });
        // A spread above zero means at least two pixels, so neither half is empty: five split into
        // two and three. The new box is added last because push_back may move the boxes and leave
        // target dangling.
        Box upper(target->begin() + static_cast<long>(target->size() / 2), target->end());
        target->resize(target->size() / 2);
        boxes.push_back(std::move(upper));
    }
    Palette result;
    for (const Box& box : boxes) {
        result.push_back(average(box));
    }
    return result;
}

std::uint8_t nearestIndex(const Palette& palette, Pixel pixel) {
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int dr = palette[i].r - pixel.r, dg = palette[i].g - pixel.g,
                  db = palette[i].b - pixel.b;
        // Green differences weigh most and blue least: being off by 10 costs 400 in green but 200
        // in blue. The first of equal entries wins, and an empty palette gives 0.
        const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return static_cast<std::uint8_t>(best);
}

} // namespace artwork
