/*
 * Creates, describes and deletes the drawing objects behind handles. The creators check their
 * arguments, fill an object and register it through Insert or NewBitmap; refused arguments go
 * through Fail, which sets the last error and gives a null handle. Functions that look a handle up
 * hold the drawing lock while they use what they found. The typed overloads of DeleteObject and
 * GetObjectA cast to HGDIOBJ and leave the work to the general version, which decides by the kind
 * of the object found.
 */
#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/gdi/bitmap_util.h"
#include "platform/gdi/dc_registry.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/stock_fonts.h"

#include <cstring>

namespace {

template <class T> HANDLE Insert(std::shared_ptr<T> object) {
    return InsertObject(std::move(object));
}

HANDLE Fail(DWORD code) {
    SetLastError(code);
    return nullptr;
}

// A null buffer asks for the size needed and sets no error. A buffer that is too small gets
// nothing, not a partial record, and the result is 0; a larger one has its first sizeof(T) bytes
// written.
template <class T> int CopyOut(const T& record, int size, LPVOID buffer) {
    if (!buffer) {
        return static_cast<int>(sizeof(T));
    }
    if (size < static_cast<int>(sizeof(T))) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, &record, sizeof(T));
    return static_cast<int>(sizeof(T));
}

} // namespace

HGDIOBJ GetStockObject(int index) {
    return StockObject(index);
}

BOOL DeleteObject(HGDIOBJ object) {
    DrawingLock lock(DrawingMutex());
    // This reference keeps the object alive until the function returns, so m_stock can be read and
    // the handle removed without the object vanishing in between.
    std::shared_ptr<GdiObject> found = FindObject(object);
    if (!found || found->m_kind == GdiKind::Dc || found->m_kind == GdiKind::Icon ||
        found->m_kind == GdiKind::ImageList) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Deleting a stock object reports success but leaves its handle registered, so callers need
    // not know where a handle came from.
    if (!found->m_stock) {
        RemoveObject(object);
    }
    return TRUE;
}
BOOL DeleteObject(HPEN pen) {
    return DeleteObject(HandleCast<HGDIOBJ>(pen));
}
BOOL DeleteObject(HBRUSH brush) {
    return DeleteObject(HandleCast<HGDIOBJ>(brush));
}
BOOL DeleteObject(HFONT font) {
    return DeleteObject(HandleCast<HGDIOBJ>(font));
}
BOOL DeleteObject(HBITMAP bitmap) {
    return DeleteObject(HandleCast<HGDIOBJ>(bitmap));
}
BOOL DeleteObject(HRGN region) {
    return DeleteObject(HandleCast<HGDIOBJ>(region));
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    const int kind = style & PS_STYLE_MASK;
    if (kind < PS_SOLID || kind > PS_INSIDEFRAME) {
        return HandleCast<HPEN>(Fail(ERROR_INVALID_PARAMETER));
    }
    auto pen = std::make_shared<PenObject>();
    // Dashed and dotted styles pass the range check but are stored as PS_SOLID, so GetObjectA
    // reports them as solid too.
    pen->m_style = kind == PS_NULL || kind == PS_INSIDEFRAME ? kind : PS_SOLID;
    // Zero and negative widths become 1, so a stored pen is at least one pixel wide.
    pen->m_width = width < 1 ? 1 : width;
    // Keeps the three colour bytes of the COLORREF and drops the top byte.
    pen->m_colour = colour & 0x00FFFFFFu;
    return HandleCast<HPEN>(Insert(pen));
}

HPEN CreatePenIndirect(const LOGPEN* logPen) {
    if (!logPen) {
        return HandleCast<HPEN>(Fail(ERROR_INVALID_PARAMETER));
    }
    // The width is a POINT here, of which x alone counts; y is ignored.
    return CreatePen(static_cast<int>(logPen->lopnStyle), logPen->lopnWidth.x, logPen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    auto brush = std::make_shared<BrushObject>();
    brush->m_colour = colour & 0x00FFFFFFu;
    return HandleCast<HBRUSH>(Insert(brush));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    DrawingLock lock(DrawingMutex());
    std::shared_ptr<BitmapObject> source = FindBitmap(bitmap);
    if (!source || !source->m_surface || source->m_surface->Width() == 0 ||
        source->m_surface->Height() == 0) {
        return HandleCast<HBRUSH>(Fail(ERROR_INVALID_HANDLE));
    }
    auto brush = std::make_shared<BrushObject>();
    brush->m_style = BS_PATTERN;
    // The brush holds a Surface of its own, copy-constructed under the lock, and not the bitmap
    // object, so the caller may delete the bitmap handle afterwards.
    brush->m_pattern = std::make_shared<const Surface>(*source->m_surface);
    // The pattern is kept without its bitmap object, so whether it was monochrome has to be noted
    // separately.
    brush->m_patternMono = source->IsMono();
    return HandleCast<HBRUSH>(Insert(brush));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush) {
    if (!logBrush) {
        return HandleCast<HBRUSH>(Fail(ERROR_INVALID_PARAMETER));
    }
    switch (logBrush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(logBrush->lbColor);
    case BS_NULL: {
        auto brush = std::make_shared<BrushObject>();
        brush->m_style = BS_NULL;
        return HandleCast<HBRUSH>(Insert(brush));
    }
    case BS_PATTERN:
        // For this style lbHatch carries a bitmap handle. An unknown or zero-sized bitmap
        // therefore fails with ERROR_INVALID_HANDLE, not the ERROR_INVALID_PARAMETER of an
        // unsupported style.
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(logBrush->lbHatch));
    default:
        return HandleCast<HBRUSH>(Fail(ERROR_INVALID_PARAMETER));
    }
}

HFONT CreateFontIndirectA(const LOGFONTA* logFont) {
    if (!logFont) {
        return HandleCast<HFONT>(Fail(ERROR_INVALID_PARAMETER));
    }
    auto font = std::make_shared<FontObject>();
    font->m_logFont = *logFont;
    // The caller's array may be filled to its last character; ending it here lets the name be read
    // as a C string.
    font->m_logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    return HandleCast<HFONT>(Insert(font));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
    LOGFONTA logFont{};
    logFont.lfHeight = height;
    logFont.lfWidth = width;
    logFont.lfEscapement = escapement;
    logFont.lfOrientation = orientation;
    logFont.lfWeight = weight;
    logFont.lfItalic = static_cast<BYTE>(italic);
    logFont.lfUnderline = static_cast<BYTE>(underline);
    logFont.lfStrikeOut = static_cast<BYTE>(strikeOut);
    logFont.lfCharSet = static_cast<BYTE>(charSet);
    logFont.lfOutPrecision = static_cast<BYTE>(outPrecision);
    logFont.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    logFont.lfQuality = static_cast<BYTE>(quality);
    logFont.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName) {
        // Copies at most LF_FACESIZE - 1 characters, so a longer name is cut and the last byte
        // keeps the zero from the initialisation above. A null name leaves the field empty.
        std::strncpy(logFont.lfFaceName, faceName, LF_FACESIZE - 1);
    }
    return CreateFontIndirectA(&logFont);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    DrawingLock lock(DrawingMutex());
    DeviceContext* context = FindDc(dc);
    if (!context || width < 0 || height < 0) {
        return HandleCast<HBITMAP>(Fail(context ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE));
    }
    // The depth follows the context: 1 bit for a monochrome one, otherwise 32.
    return NewBitmap(width, height, context->IsMono() ? 1 : 32);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width < 0 || height < 0 || planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) {
        return HandleCast<HBITMAP>(Fail(ERROR_INVALID_PARAMETER));
    }
    HBITMAP bitmap = NewBitmap(width, height, static_cast<int>(bitsPerPixel));
    if (bits) {
        DrawingLock lock(DrawingMutex());
        Surface& surface = *FindBitmap(bitmap)->m_surface;
        if (bitsPerPixel == 1) {
            // Monochrome input rows are padded to 16-bit units: a width of 17 gives ((17 + 15) /
            // 16) * 2 = 4 bytes a row.
            const int stride = ((width + 15) / 16) * 2;
            const auto* bytes = static_cast<const std::uint8_t*>(bits);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1 of
                    // the row, shifted right by 5.
                    const bool white = (bytes[y * stride + x / 8] >> (7 - x % 8)) & 1;
                    surface.SetPixel(x, y, white ? kMonoWhite : kMonoBlack);
                }
            }
        } else {
            const auto* words = static_cast<const std::uint32_t*>(bits);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    // Rows of 32-bit input follow one another without padding, and the top byte is
                    // forced to 0xFF whatever the caller supplied.
                    surface.SetPixel(x, y, 0xFF000000u | words[y * width + x]);
                }
            }
        }
    }
    return bitmap;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD) {
    // Cleared before the checks, so that a failed call leaves the caller a null pointer and not a
    // stale one.
    if (bits) {
        *bits = nullptr;
    }
    // Accepts uncompressed 32-bit images without a file section, and of those just the top-down
    // ones, which a negative biHeight marks.
    if (!info || usage != DIB_RGB_COLORS || section || info->bmiHeader.biBitCount != 32 ||
        info->bmiHeader.biCompression != BI_RGB || info->bmiHeader.biWidth <= 0 ||
        info->bmiHeader.biHeight >= 0) {
        return HandleCast<HBITMAP>(Fail(ERROR_INVALID_PARAMETER));
    }
    // The height is negative here, so it is negated: -480 makes a bitmap of 480 rows.
    HBITMAP bitmap = NewBitmap(info->bmiHeader.biWidth, -info->bmiHeader.biHeight, 32);
    DrawingLock lock(DrawingMutex());
    std::shared_ptr<BitmapObject> object = FindBitmap(bitmap);
    // The flag makes GetObjectA report the pixel address. The pointer handed out below is the
    // surface's own memory, so what the caller writes there lands in the bitmap, and it must not
    // be used once the surface is gone.
    object->m_dibSection = true;
    if (bits) {
        *bits = object->m_surface->Data();
    }
    return bitmap;
}

int GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
    DrawingLock lock(DrawingMutex());
    std::shared_ptr<GdiObject> found = FindObject(object);
    if (!found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (found->m_kind) {
    case GdiKind::Pen: {
        const auto& pen = static_cast<const PenObject&>(*found);
        // The stored width goes back in the x of the POINT, where CreatePenIndirect reads it.
        return CopyOut(LOGPEN{static_cast<UINT>(pen.m_style), POINT{pen.m_width, 0}, pen.m_colour},
                       size, buffer);
    }
    case GdiKind::Brush: {
        const auto& brush = static_cast<const BrushObject&>(*found);
        return CopyOut(LOGBRUSH{brush.m_style, brush.Colour(), 0}, size, buffer);
    }
    case GdiKind::Font:
        return CopyOut(static_cast<const FontObject&>(*found).m_logFont, size, buffer);
    case GdiKind::Bitmap: {
        const auto& bitmap = static_cast<const BitmapObject&>(*found);
        const Surface& surface = *bitmap.m_surface;
        // Uses the same row size as CreateBitmap's input: 17 pixels take 4 bytes in monochrome and
        // 68 at 32 bits.
        const LONG widthBytes =
            bitmap.IsMono() ? ((surface.Width() + 15) / 16) * 2 : surface.Width() * 4;
        // The pixel pointer is given out for DIB sections; other bitmaps report null.
        return CopyOut(BITMAP{0, surface.Width(), surface.Height(), widthBytes, 1,
                              static_cast<WORD>(bitmap.m_bitsPixel),
                              bitmap.m_dibSection ? bitmap.m_surface->Data() : nullptr},
                       size, buffer);
    }
    default:
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
}
int GetObjectA(HPEN pen, int size, LPVOID buffer) {
    return GetObjectA(HandleCast<HGDIOBJ>(pen), size, buffer);
}
int GetObjectA(HBRUSH brush, int size, LPVOID buffer) {
    return GetObjectA(HandleCast<HGDIOBJ>(brush), size, buffer);
}
int GetObjectA(HFONT font, int size, LPVOID buffer) {
    return GetObjectA(HandleCast<HGDIOBJ>(font), size, buffer);
}
int GetObjectA(HBITMAP bitmap, int size, LPVOID buffer) {
    return GetObjectA(HandleCast<HGDIOBJ>(bitmap), size, buffer);
}

SIZE GetBitmapSize(HBITMAP bitmap) {
    DrawingLock lock(DrawingMutex());
    std::shared_ptr<BitmapObject> object = FindBitmap(bitmap);
    // An unknown handle yields a size of 0 by 0, and no error is set here.
    if (!object) {
        return SIZE{0, 0};
    }
    return SIZE{object->m_surface->Width(), object->m_surface->Height()};
}
