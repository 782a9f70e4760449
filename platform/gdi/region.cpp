/*
 * Wraps a pixman region so that its storage is set up by the constructors and released by the
 * destructor. The set operations change the region in place and finish with Check. Rectangles are
 * tested for emptiness before their sides are turned into pixman's unsigned widths and heights.
 * RegionFromRowSpans avoids uniting row by row: it gathers boxes and hands them to pixman in one
 * call.
 */
#include "platform/gdi/region.h"

#include "platform/gdi/gdi_types.h"

#include <cassert>
#include <utility>

namespace {

// Far enough out to cover any surface, near enough that translating by a window offset
// cannot overflow pixman's 32-bit coordinates.
constexpr int kFar = 1 << 28;

pixman_box32_t BoxOf(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

bool IsEmptyRect(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

} // namespace

Region::Region() {
    pixman_region32_init(&m_region);
}

Region::Region(const RECT& rect) {
    // An inverted rectangle has a negative width, which would become a huge one when cast to
    // unsigned, so it must not reach the call below.
    if (IsEmptyRect(rect)) {
        pixman_region32_init(&m_region);
    } else {
        pixman_region32_init_rect(&m_region, rect.left, rect.top,
                                  static_cast<unsigned>(rect.right - rect.left),
                                  static_cast<unsigned>(rect.bottom - rect.top));
    }
}

Region::Region(const Region& other) {
    // The copy needs an initialised destination, because pixman looks at the storage already
    // there.
    pixman_region32_init(&m_region);
    pixman_region32_copy(&m_region, &other.m_region);
}

Region::Region(Region&& other) noexcept {
    pixman_region32_init(&m_region);
    // The source is left with the fresh empty region, which its destructor can release as usual.
    std::swap(m_region, other.m_region);
}

Region& Region::operator=(const Region& other) {
    if (this != &other) {
        pixman_region32_copy(&m_region, &other.m_region);
    }
    return *this;
}

Region& Region::operator=(Region&& other) noexcept {
    // Swapping hands the old rectangles to the source, whose destructor frees them; moving a
    // region onto itself changes nothing.
    std::swap(m_region, other.m_region);
    return *this;
}

Region::~Region() {
    pixman_region32_fini(&m_region);
}

Region Region::Everything() {
    return Region(RECT{-kFar, -kFar, kFar, kFar});
}

bool Region::IsEmpty() const {
    return !pixman_region32_not_empty(&m_region);
}

int Region::Type() const {
    const int count = RectCount();
    return count == 0 ? NULLREGION : count == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT Region::Bounds() const {
    // A region emptied by an operation can keep extents with coordinates other than zero, so the
    // zeros are returned explicitly.
    if (IsEmpty()) {
        return RECT{0, 0, 0, 0};
    }
    const pixman_box32_t* box = pixman_region32_extents(&m_region);
    return RECT{box->x1, box->y1, box->x2, box->y2};
}

int Region::RectCount() const {
    return pixman_region32_n_rects(&m_region);
}

std::vector<RECT> Region::Rects() const {
    std::vector<RECT> rects;
    ForEachRect([&](const RECT& rect) { rects.push_back(rect); });
    return rects;
}

void Region::Clear() {
    pixman_region32_clear(&m_region);
}

void Region::SetRect(const RECT& rect) {
    *this = Region(rect);
}

void Region::Intersect(const Region& other) {
    pixman_region32_intersect(&m_region, &m_region, &other.m_region);
    Check();
}

void Region::Intersect(const RECT& rect) {
    // Nothing is common with an empty rectangle, so the region is cleared; Unite, by contrast,
    // leaves it unchanged for such a rectangle.
    if (IsEmptyRect(rect)) {
        Clear();
        return;
    }
    pixman_region32_intersect_rect(&m_region, &m_region, rect.left, rect.top,
                                   static_cast<unsigned>(rect.right - rect.left),
                                   static_cast<unsigned>(rect.bottom - rect.top));
    Check();
}

void Region::Unite(const Region& other) {
    pixman_region32_union(&m_region, &m_region, &other.m_region);
    Check();
}

void Region::Unite(const RECT& rect) {
    if (!IsEmptyRect(rect)) {
        pixman_region32_union_rect(&m_region, &m_region, rect.left, rect.top,
                                   static_cast<unsigned>(rect.right - rect.left),
                                   static_cast<unsigned>(rect.bottom - rect.top));
        Check();
    }
}

void Region::Subtract(const Region& other) {
    pixman_region32_subtract(&m_region, &m_region, &other.m_region);
    Check();
}

void Region::Subtract(const RECT& rect) {
    // The constructor turns an empty or inverted rectangle into an empty region, so nothing is
    // taken away then.
    Subtract(Region(rect));
}

// pixman has no exclusive-or; it is the union less the common part.
void Region::Xor(const Region& other) {
    // The common part must be taken before Unite changes this region. For 0..10 and 5..15 it is
    // 5..10, and removing that from the union 0..15 leaves 0..5 and 10..15.
    Region common(*this);
    common.Intersect(other);
    Unite(other);
    Subtract(common);
}

void Region::Translate(int dx, int dy) {
    pixman_region32_translate(&m_region, dx, dy);
}

bool Region::Contains(int x, int y) const {
    return pixman_region32_contains_point(&m_region, x, y, nullptr);
}

bool Region::Overlaps(const RECT& rect) const {
    if (IsEmptyRect(rect)) {
        return false;
    }
    pixman_box32_t box = BoxOf(rect);
    // pixman answers out, in or part; the last two both mean that some pixel is shared.
    return pixman_region32_contains_rectangle(&m_region, &box) != PIXMAN_REGION_OUT;
}

bool Region::operator==(const Region& other) const {
    return pixman_region32_equal(&m_region, &other.m_region);
}

// pixman's own consistency check after each operation, in debug builds only: a malformed
// region would clip wrongly far from where it was made.
void Region::Check() const {
    // The cast is needed because pixman's check takes a pointer to a non-const region.
    assert(pixman_region32_selfcheck(const_cast<pixman_region32_t*>(&m_region)));
}

Region RegionFromRowSpans(int left, int top, const std::vector<std::pair<int, int>>& spans) {
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const auto [x0, x1] = spans[i];
        // A skipped row still counts towards y, which comes from the index, so the rows after it
        // keep their places.
        if (x0 > x1) {
            continue;
        }
        const int y = top + static_cast<int>(i);
        // Rows with the same span join into one box, keeping the region small.
        if (!boxes.empty() && boxes.back().y2 == y && boxes.back().x1 == left + x0 &&
            boxes.back().x2 == left + x1 + 1) {
            // With left 10 and top 0, two rows of span 2 to 5 become one box from (12, 0) to (16,
            // 2); the + 1 turns the inclusive end into an exclusive edge.
            boxes.back().y2 = y + 1;
        } else {
            boxes.push_back({left + x0, y, left + x1 + 1, y + 1});
        }
    }
    Region region;
    // The constructor has already initialised this region, so it is released before the next call
    // sets it up anew. Without boxes the result is empty.
    pixman_region32_fini(region.Native());
    pixman_region32_init_rects(region.Native(), boxes.data(), static_cast<int>(boxes.size()));
    return region;
}
