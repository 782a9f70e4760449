#pragma once

// Sets of pixels as unions of rectangles, on pixman's 32-bit regions. A rectangle covers the
// pixels from left to right - 1 and top to bottom - 1, so an empty or inverted rectangle adds
// nothing. Regions clip drawing, describe update areas and give windows their shapes; layer
// code outside the drawing calls reaches the region behind an HRGN through RegionFromHandle.

#include "platform/base/win_types.h"

#include <pixman.h>
#include <vector>

class Region {
public:
    Region();
    explicit Region(const RECT& rect);
    Region(const Region& other);
    Region(Region&& other) noexcept;
    Region& operator=(const Region& other);
    Region& operator=(Region&& other) noexcept;
    ~Region();

    // A region reaching far beyond any surface: the start of "everything except" operations.
    static Region Everything();

    bool IsEmpty() const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Type() const;
    // The smallest rectangle holding every pixel; all zero for an empty region.
    RECT Bounds() const;
    int RectCount() const;
    std::vector<RECT> Rects() const;

    void Clear();
    void SetRect(const RECT& rect);
    void Intersect(const Region& other);
    void Intersect(const RECT& rect);
    void Unite(const Region& other);
    void Unite(const RECT& rect);
    void Subtract(const Region& other);
    void Subtract(const RECT& rect);
    void Xor(const Region& other);
    void Translate(int dx, int dy);

    bool Contains(int x, int y) const;
    // True when some pixel of the rectangle lies in the region.
    bool Overlaps(const RECT& rect) const;
    bool operator==(const Region& other) const;

    // Calls f(const RECT&) for each rectangle of the region, in bands from top to bottom.
    template <class F> void ForEachRect(F&& f) const {
        int count = 0;
        const pixman_box32_t* boxes = pixman_region32_rectangles(&m_region, &count);
        for (int i = 0; i < count; ++i) {
            const RECT rect{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2};
            f(rect);
        }
    }

    pixman_region32_t* Native() { return &m_region; }
    const pixman_region32_t* Native() const { return &m_region; }

private:
    void Check() const;

    pixman_region32_t m_region;
};

// Builds a region from horizontal spans, one per row starting at top: row i covers x from
// spans[i].first to spans[i].second inclusive (nothing when first > second).
Region RegionFromRowSpans(int left, int top, const std::vector<std::pair<int, int>>& spans);
