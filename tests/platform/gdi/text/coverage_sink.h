#pragma once

// A glyph sink that keeps what it is given: the coverage of every pixel it was handed (the
// larger value where a pixel comes twice, and a count of such repeats) and the colours used.

#include "platform/gdi/text/glyph_sink.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

class CoverageSink final : public IGlyphSink {
public:
    void BlendCoverage(int x, int y, const std::uint8_t* coverage, int count,
                       COLORREF colour) override {
        colours.insert(colour);
        for (int i = 0; i < count; ++i) {
            auto [it, added] = pixels.emplace(std::make_pair(x + i, y), coverage[i]);
            if (!added) {
                ++repeats;
                it->second = std::max(it->second, coverage[i]);
            }
        }
    }

    int Inked() const {
        return static_cast<int>(std::count_if(pixels.begin(), pixels.end(),
                                              [](const auto& p) { return p.second != 0; }));
    }
    int TotalCoverage() const {
        int total = 0;
        for (const auto& [point, value] : pixels) {
            total += value;
        }
        return total;
    }
    int MinX() const {
        return Extreme([](int a, int b) { return a < b; }, true);
    }
    int MaxX() const {
        return Extreme([](int a, int b) { return a > b; }, true);
    }
    int MinY() const {
        return Extreme([](int a, int b) { return a < b; }, false);
    }
    int MaxY() const {
        return Extreme([](int a, int b) { return a > b; }, false);
    }

    // The coverage moved so that its ink starts at (0, 0): compares shapes drawn in different
    // places.
    std::map<std::pair<int, int>, std::uint8_t> Normalised() const {
        std::map<std::pair<int, int>, std::uint8_t> shape;
        const int left = MinX();
        const int top = MinY();
        for (const auto& [point, value] : pixels) {
            if (value != 0) {
                shape[{point.first - left, point.second - top}] = value;
            }
        }
        return shape;
    }

    // The ink as text rows ('#' full, '+' partial), for failure messages.
    std::string Picture() const {
        std::string text;
        for (int y = MinY(); y <= MaxY(); ++y) {
            for (int x = MinX(); x <= MaxX(); ++x) {
                const auto found = pixels.find({x, y});
                const int value = found == pixels.end() ? 0 : found->second;
                text += value == 0 ? '.' : value == 255 ? '#' : '+';
            }
            text += '\n';
        }
        return text;
    }

    std::map<std::pair<int, int>, std::uint8_t> pixels;
    std::set<COLORREF> colours;
    int repeats = 0;

private:
    template <typename Better> int Extreme(Better better, bool horizontal) const {
        int best = 0;
        bool any = false;
        for (const auto& [point, value] : pixels) {
            const int v = horizontal ? point.first : point.second;
            if (value != 0 && (!any || better(v, best))) {
                best = v;
                any = true;
            }
        }
        return best;
    }
};
