/*
 * Computes closed figures as one inclusive span per row, using only arithmetic on sizes.
 * RoundRectSpans starts from the full rectangle and replaces its top and bottom rows with rows of
 * a small ellipse, and InteriorSpans shrinks a finished figure by a pen width.
 */
#include "platform/gdi/shapes.h"

#include <algorithm>
#include <climits>
#include <cmath>

std::vector<Span> EllipseSpans(int width, int height) {
    std::vector<Span> spans(static_cast<std::size_t>(std::max(height, 0)), Span{1, 0});
    if (width <= 0 || height <= 0) {
        return spans;
    }
    const double rx = width / 2.0;
    const double ry = height / 2.0;
    for (int y = 0; y < height; ++y) {
        // Rows and columns are tested at pixel centres, hence the halves. In a 4 x 4 box, row 0
        // has dy = -0.75 and half = 1.32, which gives x 1 to 2; row 1 gives x 0 to 3.
        const double dy = (y + 0.5 - ry) / ry;
        const double half = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        int x0 = static_cast<int>(std::ceil(rx - half - 0.5));
        int x1 = static_cast<int>(std::floor(rx + half - 0.5));
        // A narrow tip can pass between two centres. The middle is kept instead: pixels 1 and 2
        // for width 4, pixel 2 alone for width 5.
        if (x0 > x1) {
            x0 = (width - 1) / 2;
            x1 = width / 2;
        }
        spans[static_cast<std::size_t>(y)] = Span{x0, x1};
    }
    return spans;
}

// A width of 0 yields {0, -1}, which already counts as an empty span.
std::vector<Span> RectSpans(int width, int height) {
    return std::vector<Span>(static_cast<std::size_t>(std::max(height, 0)), Span{0, width - 1});
}

std::vector<Span> RoundRectSpans(int width, int height, int cornerWidth, int cornerHeight) {
    const int cw = std::clamp(cornerWidth, 0, std::max(width, 0));
    const int ch = std::clamp(cornerHeight, 0, std::max(height, 0));
    std::vector<Span> spans = RectSpans(width, height);
    if (cw < 2 || ch < 2) {
        return spans;
    }
    const std::vector<Span> corner = EllipseSpans(cw, ch);
    auto shaped = [&](int k) {
        const Span& e = corner[static_cast<std::size_t>(k)];
        // The left end is used as it is, and the right end keeps its distance from the right edge.
        // With width 10, cw 4 and corner row {1, 2}, the row becomes {1, 8}.
        return Span{e.first, width - 1 - (cw - 1 - e.second)};
    };
    for (int y = 0; y < ch / 2 && y < height; ++y) {
        spans[static_cast<std::size_t>(y)] = shaped(y);
    }
    // The ellipse's lower rows move to the bottom of the box: with height 10 and ch 4, rows 2 and
    // 3 land on 8 and 9. An odd ch puts its middle row here.
    for (int k = ch / 2; k < ch; ++k) {
        const int y = height - ch + k;
        if (y >= 0 && y < height) {
            spans[static_cast<std::size_t>(y)] = shaped(k);
        }
    }
    return spans;
}

std::vector<Span> InteriorSpans(const std::vector<Span>& figure, int penWidth) {
    const int rows = static_cast<int>(figure.size());
    std::vector<Span> interior(figure.size(), Span{1, 0});
    for (int y = penWidth; y < rows - penWidth; ++y) {
        int left = INT_MIN;
        int right = INT_MAX;
        bool inside = true;
        for (int d = -penWidth; d <= penWidth && inside; ++d) {
            const Span& row = figure[static_cast<std::size_t>(y + d)];
            // The diamond narrows away from its centre row, so rows further off demand less
            // margin. For a full 4 x 4 square and pen width 1, row 1 keeps x 1 to 2, while rows 0
            // and 3 stay empty.
            const int inset = penWidth - std::abs(d);
            inside = row.first <= row.second;
            left = std::max(left, row.first + inset);
            right = std::min(right, row.second - inset);
        }
        if (inside && left <= right) {
            interior[static_cast<std::size_t>(y)] = Span{left, right};
        }
    }
    return interior;
}
