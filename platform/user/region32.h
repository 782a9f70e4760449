/*
 * Gives a pixman region C++ value semantics: constructors initialise it, copying duplicates its
 * rectangles and the destructor frees it. The set operations change the object in place, and their
 * rectangle forms go through a temporary region or pixman's own call. No coordinate system is
 * stored, so callers must bring both operands into the same one, with Translate where needed.
 */
#pragma once

// A pixman region owned by value: the update areas and shapes the window layer keeps. Rules
// are pixman's: a region is a set of half-open rectangles, empty when it has no area.

#include "platform/base/win_types.h"

#include <pixman.h>
#include <vector>

// The declared copy operations suppress implicit moves, so moving a region copies it.
class Region32 {
public:
    Region32() { pixman_region32_init(&m_region); }
    explicit Region32(const RECT& rect) {
        // Must come before Union, which reads the region as one of its operands.
        pixman_region32_init(&m_region);
        Union(rect);
    }
    Region32(const Region32& other) {
        pixman_region32_init(&m_region);
        pixman_region32_copy(&m_region, &other.m_region);
    }
    Region32& operator=(const Region32& other) {
        if (this != &other) {
            pixman_region32_copy(&m_region, &other.m_region);
        }
        return *this;
    }
    ~Region32() { pixman_region32_fini(&m_region); }

    bool IsEmpty() const { return !pixman_region32_not_empty(&m_region); }
    void Clear() { pixman_region32_clear(&m_region); }
    void Union(const RECT& rect) {
        // The sizes are passed as unsigned, so an inverted rectangle must not get through: left 10
        // and right 5 would turn into a width of 4294967291.
        if (rect.right > rect.left && rect.bottom > rect.top) {
            pixman_region32_union_rect(&m_region, &m_region, rect.left, rect.top,
                                       static_cast<unsigned>(rect.right - rect.left),
                                       static_cast<unsigned>(rect.bottom - rect.top));
        }
    }
    void Union(const Region32& other) {
        pixman_region32_union(&m_region, &m_region, &other.m_region);
    }
    void Intersect(const Region32& other) {
        pixman_region32_intersect(&m_region, &m_region, &other.m_region);
    }
    // An empty rectangle makes an empty region, so intersecting with it clears everything, while
    // subtracting it changes nothing.
    void Intersect(const RECT& rect) { Intersect(Region32(rect)); }
    void Subtract(const Region32& other) {
        pixman_region32_subtract(&m_region, &m_region, &other.m_region);
    }
    void Subtract(const RECT& rect) { Subtract(Region32(rect)); }
    void Translate(int dx, int dy) { pixman_region32_translate(&m_region, dx, dy); }
    bool Contains(int x, int y) const {
        // Right and bottom edges are outside: {0,0,10,10} contains (9, 9) but not (10, 10).
        return pixman_region32_contains_point(&m_region, x, y, nullptr);
    }
    RECT Bounds() const {
        const pixman_box32_t* box = pixman_region32_extents(&m_region);
        return RECT{box->x1, box->y1, box->x2, box->y2};
    }
    std::vector<RECT> Rects() const {
        int count = 0;
        // The boxes belong to the region and may go away when it changes, so the caller gets
        // copies.
        const pixman_box32_t* boxes = pixman_region32_rectangles(&m_region, &count);
        std::vector<RECT> rects;
        rects.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            rects.push_back(RECT{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
        }
        return rects;
    }
    // Ownership stays here: callers must not finalise the region or keep the pointer longer than
    // this object.
    pixman_region32_t* Raw() { return &m_region; }
    const pixman_region32_t* Raw() const { return &m_region; }

private:
    pixman_region32_t m_region;
};
