/*
 * Most members are inline calls that hand one of the object's two handles to the GDI function of
 * the same name. Drawing and pixel access use the output handle, while colours, modes and
 * coordinate conversion are read from the attribute handle. Changes to that state are made in the
 * .cpp on both handles, which keeps what is read in step with what is drawn. Overloads taking a
 * POINT or RECT unpack it and call the one that takes plain numbers.
 */
#pragma once

// A device context wrapper. m_hDC is where output goes, m_hAttribDC the context that
// attribute queries read (colours, modes, clip box, coordinate mapping); for the contexts of
// this system they are the same. The destructor deletes an owned context (DeleteDC); window
// and paint contexts are released by their own classes.
//
// FromHandle gives a wrapper for a context the caller does not own: the CDC attached to it on
// this thread, else a temporary kept until DeleteTempMap, which never deletes its context.

#include "platform/afx/cgdi_object.h"
#include "platform/afx/cpoint.h"
#include "platform/afx/crect.h"
#include "platform/afx/csize.h"
#include "platform/gdi/draw_state.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/icons.h"

class CDC {
public:
    CDC() = default;
    // Virtual so that a derived context deleted through a CDC pointer runs its own destructor
    // first.
    virtual ~CDC();
    // A copy would delete the same context a second time, and the thread's map refers to an
    // attached object by its address.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
    // A plain flag reported by IsPrinting; it is not worked out from the handle.
    BOOL m_bPrinting = FALSE;

    // Lets a CDC be passed where GDI expects an HDC. Ownership stays with the object, so the
    // receiver must not delete the handle.
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    BOOL IsPrinting() const { return m_bPrinting; }

    static CDC* FromHandle(HDC dc);
    static void DeleteTempMap();
    BOOL Attach(HDC dc);
    HDC Detach();
    // This and the next three change a handle and nothing more: no context is deleted and the
    // thread's map is left alone. They are how the two handles come to differ, whereas Attach sets
    // both to the same context.
    virtual void SetAttribDC(HDC dc) { m_hAttribDC = dc; }
    // The destructor and DeleteDC act on whatever handle is held here at the time, not on the one
    // first attached.
    virtual void SetOutputDC(HDC dc) { m_hDC = dc; }
    virtual void ReleaseAttribDC() { m_hAttribDC = nullptr; }
    virtual void ReleaseOutputDC() { m_hDC = nullptr; }
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();

    // Selection. The results are wrappers of the previous objects (temporaries unless the
    // caller attached one).
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectObject(CGdiObject* object);
    // Returns a region type code, unlike the other overloads, because it forwards to
    // SelectClipRgn.
    int SelectObject(CRgn* region);
    // The typed overloads above, the region one aside, end up here; it is the one place that deals
    // with two differing contexts.
    HGDIOBJ SelectObject(HGDIOBJ object);
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    // The setters return the previous value from this same attribute context, so a returned value
    // can be passed back later to restore it.
    COLORREF GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
    COLORREF SetTextColor(COLORREF colour);
    int GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
    int SetBkMode(int mode);
    int GetROP2() const { return ::GetROP2(m_hAttribDC); }
    int SetROP2(int mode);
    int SetStretchBltMode(int mode);
    UINT SetTextAlign(UINT align);

    int GetMapMode() const { return ::GetMapMode(m_hAttribDC); }
    int SetMapMode(int mode);
    CPoint GetWindowOrg() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
    CPoint OffsetWindowOrg(int dx, int dy);
    CPoint GetViewportOrg() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
    CPoint OffsetViewportOrg(int dx, int dy);
    void LPtoDP(LPPOINT points, int count = 1) const { ::LPtoDP(m_hAttribDC, points, count); }
    // Treats the RECT as two POINTs, which works because its four LONGs lie in the order left,
    // top, right, bottom. The corners are converted separately and not reordered, so a mapping
    // with an upward y axis can leave top greater than bottom.
    void LPtoDP(LPRECT rect) const { LPtoDP(reinterpret_cast<LPPOINT>(rect), 2); }
    void DPtoLP(LPPOINT points, int count = 1) const { ::DPtoLP(m_hAttribDC, points, count); }
    void DPtoLP(LPRECT rect) const { DPtoLP(reinterpret_cast<LPPOINT>(rect), 2); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hAttribDC, index); }

    // Read from the output context, as are PtVisible and RectVisible, so the answer concerns the
    // surface that is drawn on.
    int GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
    int ExcludeClipRect(int l, int t, int r, int b);
    // The rectangle is dereferenced here, so it must not be null; the same holds for the other
    // overloads that unpack one.
    int ExcludeClipRect(LPCRECT rect) {
        return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom);
    }
    int IntersectClipRect(int l, int t, int r, int b);
    int IntersectClipRect(LPCRECT rect) {
        return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom);
    }
    int SelectClipRgn(CRgn* region);
    BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    BOOL RectVisible(LPCRECT rect) const { return ::RectVisible(m_hDC, rect); }

    CPoint GetCurrentPosition() const;
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    // Draws from the current position, so a MoveTo normally comes first; the end point becomes the
    // new position.
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    // Neither uses nor moves the current position, unlike LineTo.
    BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(LPCRECT rect) {
        return Rectangle(rect->left, rect->top, rect->right, rect->bottom);
    }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) {
        return ::RoundRect(m_hDC, l, t, r, b, w, h);
    }
    // The corner holds the full width and height of the ellipse that rounds the corners, not its
    // radii: (8, 8) gives a radius of 4.
    BOOL RoundRect(LPCRECT rect, POINT corner) {
        return RoundRect(rect->left, rect->top, rect->right, rect->bottom, corner.x, corner.y);
    }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL Ellipse(LPCRECT rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }

    // The brush is dereferenced to get its handle, so null is not allowed here, in FrameRect or in
    // the region calls below.
    void FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, *brush); }
    void FrameRect(LPCRECT rect, CBrush* brush) { ::FrameRect(m_hDC, rect, *brush); }
    void InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }
    // Sets the background colour and fills with it, as an opaque ExtTextOut of no text does.
    void FillSolidRect(LPCRECT rect, COLORREF colour);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour);
    BOOL FillRgn(CRgn* region, CBrush* brush) { return ::FillRgn(m_hDC, *region, *brush); }
    BOOL FrameRgn(CRgn* region, CBrush* brush, int w, int h) {
        return ::FrameRgn(m_hDC, *region, *brush, w, h);
    }
    // Paints with the brush currently selected, so select it first.
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }

    // GDI returns CLR_INVALID for a point outside the clip region, so test for that before using
    // the value as a colour.
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT point) const { return GetPixel(point.x, point.y); }
    COLORREF SetPixel(int x, int y, COLORREF colour) { return ::SetPixel(m_hDC, x, y, colour); }
    COLORREF SetPixel(POINT point, COLORREF colour) { return SetPixel(point.x, point.y, colour); }

    BOOL BitBlt(int x, int y, int w, int h, CDC* source, int sx, int sy, DWORD rop) {
        // A null source is accepted for raster operations that read no source, such as PATCOPY or
        // BLACKNESS.
        return ::BitBlt(m_hDC, x, y, w, h, source ? source->m_hDC : nullptr, sx, sy, rop);
    }
    // Scales when the two sizes differ, in the way chosen by SetStretchBltMode on the destination.
    BOOL StretchBlt(int x, int y, int w, int h, CDC* source, int sx, int sy, int sw, int sh,
                    DWORD rop) {
        return ::StretchBlt(m_hDC, x, y, w, h, source ? source->m_hDC : nullptr, sx, sy, sw, sh,
                            rop);
    }

    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
    BOOL DrawIcon(POINT point, HICON icon) { return DrawIcon(point.x, point.y, icon); }
    // The handle's type picks the overload and with it the DST_ kind, so the flags should not
    // carry one. With the default null brush no brush is supplied for the effects that use one.
    BOOL DrawState(CPoint point, CSize size, HICON icon, UINT flags, HBRUSH brush = nullptr);
    BOOL DrawState(CPoint point, CSize size, HBITMAP bitmap, UINT flags, HBRUSH brush = nullptr);
    // By default the text is null-terminated and its ampersands are read as prefixes.
    BOOL DrawState(CPoint point, CSize size, LPCSTR text, UINT flags, BOOL prefixText = TRUE,
                   int length = 0, HBRUSH brush = nullptr);

    // Text (cdc_text.cpp).
    BOOL TextOut(int x, int y, LPCSTR text, int length);
    BOOL TextOut(int x, int y, LPCSTR text);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT length,
                    const INT* widths = nullptr);
    int DrawText(LPCSTR text, int length, LPRECT rect, UINT format);
    // Measures with the font selected in the attribute context, which matches the drawn text
    // because SelectObject puts a font in both contexts.
    CSize GetTextExtent(LPCSTR text, int length) const;
    CSize GetTextExtent(LPCSTR text) const;
    BOOL GetTextMetrics(TEXTMETRICA* metrics) const;
};
