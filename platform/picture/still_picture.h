#pragma once

#include "platform/picture/picture.h"
#include "platform/picture/picture_image.h"

#include <atomic>
#include <memory>

class Surface;

// A bitmap picture: the decoded pixels kept as a colour image and an AND mask (white where a
// pixel is transparent, black where it is drawn, and the colour black under the white), so
// that drawing is one masked, clipped and scaled transfer under the drawing layer's lock,
// (destination AND mask) XOR colour, which leaves the destination alone under transparent
// pixels.
class CStillPicture final : public IPicture {
public:
    // A picture holding one reference, or null when the drawing layer cannot hold the pixels.
    static CStillPicture* Create(const PictureImage& image);

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) override;
    HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) override;
    HRESULT Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                   OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc,
                   LPCRECT metafileBounds) override;

private:
    CStillPicture(std::shared_ptr<Surface> colour, std::shared_ptr<Surface> mask, HICON pixels);
    ~CStillPicture();

    HRESULT RenderPart(HDC dc, const RECT& destination, const RECT& source) const;

    std::atomic<ULONG> m_references{1};
    // Never changed after construction, so rendering needs no lock of its own.
    const std::shared_ptr<const Surface> m_colour;
    const std::shared_ptr<const Surface> m_mask;
    const HICON m_pixels;
    const int m_width;
    const int m_height;
};
