/*
 * Keeps a decoded picture as a colour surface, a mask surface and an icon made from both, and
 * draws by handing an icon to the drawing layer. Render converts the HIMETRIC source into pixel
 * edges. The whole upright picture uses the icon made at creation; any other source goes to
 * RenderPart, which builds a temporary icon from the two surfaces. After construction only the
 * reference count changes.
 */
#include "platform/picture/still_picture.h"

#include "platform/gdi/icons.h"
#include "platform/gdi/surface.h"
#include "platform/picture/himetric.h"

#include <cstdlib>
#include <new>

namespace {

constexpr std::uint32_t kDrawn = 0xFF000000u; // mask black: the colour replaces the destination
constexpr std::uint32_t kKept = 0xFFFFFFFFu;  // mask white over colour black: nothing changes

} // namespace

CStillPicture* CStillPicture::Create(const PictureImage& image) {
    if (image.width <= 0 || image.height <= 0) {
        return nullptr;
    }
    auto colour = std::make_shared<Surface>(image.width, image.height, kDrawn);
    auto mask = std::make_shared<Surface>(image.width, image.height, kDrawn);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.IsTransparent(x, y)) {
                // The colour surface is already black here, and XOR with black leaves the
                // destination as it was.
                mask->SetPixel(x, y, kKept);
            } else {
                colour->SetPixel(x, y, 0xFF000000u | image.Colour(x, y));
            }
        }
    }
    // The surfaces are passed without a move because the picture keeps them too, for RenderPart to
    // read.
    HICON pixels = CreateIconFromSurfaces(colour, mask, true, POINT{0, 0});
    if (pixels == nullptr) {
        return nullptr;
    }
    auto* picture = new (std::nothrow) CStillPicture(std::move(colour), std::move(mask), pixels);
    if (picture == nullptr) {
        // No picture took over the icon, so it is destroyed here; the surfaces go with their last
        // shared pointer.
        DestroyIcon(pixels);
    }
    return picture;
}

// Members are initialised in the order the class declares them, so m_colour must stay declared
// before m_width and m_height. The parameter colour is already empty when they are set.
CStillPicture::CStillPicture(std::shared_ptr<Surface> colour, std::shared_ptr<Surface> mask,
                             HICON pixels)
    : m_colour(std::move(colour)), m_mask(std::move(mask)), m_pixels(pixels),
      m_width(m_colour->Width()), m_height(m_colour->Height()) {}

CStillPicture::~CStillPicture() {
    DestroyIcon(m_pixels);
}

HRESULT CStillPicture::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (iid == IID_IUnknown || iid == IID_IPicture) {
        // The pointer handed out carries its own reference, which the caller gives back with
        // Release.
        AddRef();
        *object = static_cast<IPicture*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CStillPicture::AddRef() {
    // The caller already holds a reference, so the object cannot go away meanwhile and the count
    // needs no ordering with other memory.
    return m_references.fetch_add(1, std::memory_order_relaxed) + 1;
}

ULONG CStillPicture::Release() {
    // The ordering makes the work of other threads before their own Release visible to the one
    // that deletes. The count is kept in a local because the object may be gone by the return.
    const ULONG left = m_references.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
        delete this;
    }
    return left;
}

// A picture 96 pixels wide reports 2540, which is one inch.
HRESULT CStillPicture::get_Width(OLE_XSIZE_HIMETRIC* width) {
    if (width == nullptr) {
        return E_POINTER;
    }
    *width = HimetricFromPixels(m_width);
    return S_OK;
}

HRESULT CStillPicture::get_Height(OLE_YSIZE_HIMETRIC* height) {
    if (height == nullptr) {
        return E_POINTER;
    }
    *height = HimetricFromPixels(m_height);
    return S_OK;
}

HRESULT CStillPicture::Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                              OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc,
                              OLE_YSIZE_HIMETRIC cySrc, LPCRECT) {
    // The sums are made in 64 bits, so the 32-bit x + cx and y + cy further down cannot overflow.
    if (cx <= 0 || cy <= 0 || std::int64_t{x} + cx > INT32_MAX ||
        std::int64_t{y} + cy > INT32_MAX) {
        return E_INVALIDARG;
    }
    // The source in pixel columns and rows counted from the top. The destination's left edge
    // takes the source's first column and its top edge the source's first row, so a source
    // that runs right to left or bottom to top (a negative size in the picture's upward y)
    // comes out with left > right or top > bottom.
    const std::int64_t right64 = std::int64_t{xSrc} + cxSrc;
    const std::int64_t bottom64 = std::int64_t{ySrc} + cySrc;
    // A sum that does not fit a LONG changes in the cast and is refused.
    if (right64 != static_cast<LONG>(right64) || bottom64 != static_cast<LONG>(bottom64)) {
        return E_INVALIDARG;
    }
    // For a picture 96 pixels (2540 units) high, ySrc 2540 with cySrc -2540 gives top 0 and bottom
    // 96, upright. ySrc 0 with cySrc 2540 gives top 96 and bottom 0, upside down.
    const RECT source{PixelsFromHimetric(xSrc), m_height - PixelsFromHimetric(ySrc),
                      PixelsFromHimetric(static_cast<LONG>(right64)),
                      m_height - PixelsFromHimetric(static_cast<LONG>(bottom64))};
    // Tested after the conversion, so a source too thin to span a pixel edge counts as empty too.
    if (source.left == source.right || source.top == source.bottom) {
        return E_INVALIDARG;
    }
    const RECT destination{x, y, x + cx, y + cy};
    if (source.left == 0 && source.top == 0 && source.right == m_width &&
        source.bottom == m_height) {
        return DrawIconEx(dc, x, y, m_pixels, cx, cy, 0, nullptr, DI_NORMAL) ? S_OK : E_INVALIDARG;
    }
    return RenderPart(dc, destination, source);
}

// Any other source is first copied out in destination order (mirrored, flipped, cut to the
// picture, transparent where it lies outside it), then drawn like the whole picture.
HRESULT CStillPicture::RenderPart(HDC dc, const RECT& destination, const RECT& source) const {
    const int width = std::abs(source.right - source.left);
    const int height = std::abs(source.bottom - source.top);
    // The source may reach far outside the picture, so its own area, not the picture's, is what
    // must be limited before the surfaces are made.
    if (std::int64_t{width} * height > kMaxPicturePixels) {
        return E_INVALIDARG;
    }
    const int stepX = source.right > source.left ? 1 : -1;
    const int stepY = source.bottom > source.top ? 1 : -1;
    // Edges lie between pixels: 6 to 10 covers pixels 6, 7, 8, 9, while 10 to 6 covers 9, 8, 7, 6
    // and so starts one below its edge.
    const int firstX = stepX > 0 ? source.left : source.left - 1;
    const int firstY = stepY > 0 ? source.top : source.top - 1;
    auto colour = std::make_shared<Surface>(width, height, kDrawn);
    // Starts all white, so pixels the loop skips for lying outside the picture leave the
    // destination alone.
    auto mask = std::make_shared<Surface>(width, height, kKept);
    for (int row = 0; row < height; ++row) {
        const int sy = firstY + row * stepY;
        for (int column = 0; column < width; ++column) {
            const int sx = firstX + column * stepX;
            if (m_colour->Contains(sx, sy)) {
                colour->SetPixel(column, row, m_colour->Pixel(sx, sy));
                mask->SetPixel(column, row, m_mask->Pixel(sx, sy));
            }
        }
    }
    HICON part = CreateIconFromSurfaces(std::move(colour), std::move(mask), true, POINT{0, 0});
    if (part == nullptr) {
        return E_OUTOFMEMORY;
    }
    const BOOL drawn = DrawIconEx(dc, destination.left, destination.top, part,
                                  destination.right - destination.left,
                                  destination.bottom - destination.top, 0, nullptr, DI_NORMAL);
    // The temporary icon goes whether or not the drawing succeeded.
    DestroyIcon(part);
    return drawn ? S_OK : E_INVALIDARG;
}
