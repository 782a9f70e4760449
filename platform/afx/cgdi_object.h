/*
 * Wraps GDI handles in typed objects that delete them at the end of their life. The Create calls
 * of the derived classes pass a fresh handle to Attach, which stores and registers it, and
 * conversion operators hand it back to GDI calls in its own type. The typed FromHandle calls share
 * one template, which looks for an attached object of the wanted class before it makes a
 * temporary.
 */
#pragma once

// The owner of one GDI object handle; deletes it when destroyed unless detached.
//
// FromHandle gives a wrapper for a handle the caller does not own: the object attached to it
// on this thread if there is one, else a temporary wrapper kept in a per-thread map until
// DeleteTempMap (the message loop calls it when idle). Temporary wrappers never delete their
// handle.

#include "platform/gdi/gdi.h"

class CGdiObject {
public:
    CGdiObject() = default;
    // Virtual because temporaries are destroyed through a base pointer and because FromHandleAs
    // needs a polymorphic class for its dynamic_cast.
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int size, LPVOID buffer) const { return ::GetObjectA(m_hObject, size, buffer); }
    BOOL CreateStockObject(int index);

    static CGdiObject* FromHandle(HGDIOBJ object);
    static void DeleteTempMap();

protected:
    // The wrapper attached to a handle on this thread, or a temporary one of class T.
    template <class T> static T* FromHandleAs(HGDIOBJ object);
    static CGdiObject* FindAttached(HGDIOBJ object);
    static void KeepTemporary(CGdiObject* object);
};

// A null handle gives null. The caller must not delete the result, and must not keep a temporary
// one past the next DeleteTempMap on this thread.
template <class T> T* CGdiObject::FromHandleAs(HGDIOBJ object) {
    if (!object) {
        return nullptr;
    }
    // The cast yields null both for a handle nobody attached and for one attached as another
    // class: a pen attached through a plain CGdiObject, then asked for as a CPen, gets a temporary
    // CPen.
    if (auto* attached = dynamic_cast<T*>(FindAttached(object))) {
        return attached;
    }
    auto* temporary = new T;
    // Set directly and not through Attach, so the temporary stays out of the attached map. A
    // second call for the same handle therefore makes a second wrapper, and wrapper pointers
    // cannot be compared to tell whether two handles are the same.
    temporary->m_hObject = object;
    KeepTemporary(temporary);
    return temporary;
}

class CPen : public CGdiObject {
public:
    CPen() = default;
    // A constructor cannot return the result: after a failed creation m_hObject is null.
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    BOOL CreatePen(int style, int width, COLORREF colour) {
        return Attach(reinterpret_cast<HGDIOBJ>(::CreatePen(style, width, colour)));
    }
    operator HPEN() const { return reinterpret_cast<HPEN>(m_hObject); }
    static CPen* FromHandle(HPEN pen) { return FromHandleAs<CPen>(reinterpret_cast<HGDIOBJ>(pen)); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    BOOL CreateSolidBrush(COLORREF colour) {
        return Attach(reinterpret_cast<HGDIOBJ>(::CreateSolidBrush(colour)));
    }
    BOOL CreatePatternBrush(class CBitmap* bitmap);
    // System-colour brushes are shared; deleting one is harmless.
    BOOL CreateSysColorBrush(int index) {
        return Attach(reinterpret_cast<HGDIOBJ>(::GetSysColorBrush(index)));
    }
    operator HBRUSH() const { return reinterpret_cast<HBRUSH>(m_hObject); }
    static CBrush* FromHandle(HBRUSH brush) {
        return FromHandleAs<CBrush>(reinterpret_cast<HGDIOBJ>(brush));
    }
};

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONTA* logFont) {
        return Attach(reinterpret_cast<HGDIOBJ>(::CreateFontIndirectA(logFont)));
    }
    int GetLogFont(LOGFONTA* logFont) const {
        return GetObject(static_cast<int>(sizeof(LOGFONTA)), logFont);
    }
    operator HFONT() const { return reinterpret_cast<HFONT>(m_hObject); }
    static CFont* FromHandle(HFONT font) {
        return FromHandleAs<CFont>(reinterpret_cast<HGDIOBJ>(font));
    }
};

class CDC;

class CBitmap : public CGdiObject {
public:
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
        return Attach(
            reinterpret_cast<HGDIOBJ>(::CreateBitmap(width, height, planes, bitsPerPixel, bits)));
    }
    int GetBitmap(BITMAP* bitmap) const {
        return GetObject(static_cast<int>(sizeof(BITMAP)), bitmap);
    }
    operator HBITMAP() const { return reinterpret_cast<HBITMAP>(m_hObject); }
    static CBitmap* FromHandle(HBITMAP bitmap) {
        return FromHandleAs<CBitmap>(reinterpret_cast<HGDIOBJ>(bitmap));
    }
};

class CRgn : public CGdiObject {
public:
    // The right and bottom edges lie outside the region: (0, 0, 10, 10) covers x and y from 0 to
    // 9.
    BOOL CreateRectRgn(int l, int t, int r, int b) {
        return AttachRgn(::CreateRectRgn(l, t, r, b));
    }
    BOOL CreateRectRgnIndirect(const RECT* rect) {
        return AttachRgn(::CreateRectRgnIndirect(rect));
    }
    BOOL CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
        return AttachRgn(::CreateRoundRectRgn(l, t, r, b, w, h));
    }
    BOOL CreateEllipticRgn(int l, int t, int r, int b) {
        return AttachRgn(::CreateEllipticRgn(l, t, r, b));
    }
    // This object must already hold a region, since GDI rewrites an existing one and does not make
    // a handle. b may be null for RGN_COPY, which reads the first source alone. The result is the
    // kind of region produced, or ERROR.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode) {
        return ::CombineRgn(*this, *a, b ? static_cast<HRGN>(*b) : nullptr, mode);
    }
    int CopyRgn(const CRgn* source) { return ::CombineRgn(*this, *source, nullptr, RGN_COPY); }
    // Reshapes the region already held and keeps its handle, where CreateRectRgn makes a new one.
    BOOL SetRectRgn(int l, int t, int r, int b) { return ::SetRectRgn(*this, l, t, r, b); }
    BOOL SetRectRgn(const RECT* rect) {
        return ::SetRectRgn(*this, rect->left, rect->top, rect->right, rect->bottom);
    }
    int OffsetRgn(int dx, int dy) { return ::OffsetRgn(*this, dx, dy); }
    int OffsetRgn(POINT point) { return ::OffsetRgn(*this, point.x, point.y); }
    int GetRgnBox(LPRECT rect) const { return ::GetRgnBox(*this, rect); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
    BOOL PtInRegion(POINT point) const { return ::PtInRegion(*this, point.x, point.y); }
    BOOL RectInRegion(const RECT* rect) const { return ::RectInRegion(*this, rect); }
    BOOL EqualRgn(const CRgn* other) const { return ::EqualRgn(*this, *other); }
    operator HRGN() const { return reinterpret_cast<HRGN>(m_hObject); }
    static CRgn* FromHandle(HRGN region) {
        return FromHandleAs<CRgn>(reinterpret_cast<HGDIOBJ>(region));
    }

private:
    BOOL AttachRgn(HRGN region) { return Attach(reinterpret_cast<HGDIOBJ>(region)); }
};
