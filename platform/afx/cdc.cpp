/*
 * Keeps a record, per thread, of which CDC object stands for which HDC, and carries changes of
 * drawing state to the one or two contexts an object holds. Attach enters an object in the record
 * and Detach takes it out; the paths here that delete a context call Detach first, so the entry
 * goes before the handle does. Selection runs through the SelectObject overload for raw handles,
 * and the typed overloads wrap the object that comes back. Setters and clipping calls run through
 * OnBoth, which applies one GDI call to the output and attribute contexts.
 */
#include "platform/afx/cdc.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace {

struct DcMaps {
    // Does not own the objects: an entry is good from Attach until the matching Detach.
    std::unordered_map<HDC, CDC*> attached;
    // Owns the wrappers FromHandle made for handles nobody had attached.
    std::vector<std::unique_ptr<CDC>> temporary;
};

// Being per thread, the maps need no lock, but an object attached on one thread is not found from
// another, and Detach must run on the attaching thread to remove the entry.
DcMaps& Maps() {
    thread_local DcMaps maps;
    return maps;
}

} // namespace

CDC::~CDC() {
    // Detach runs before the delete, so the map no longer leads to this object once its context is
    // gone.
    if (m_hDC) {
        ::DeleteDC(Detach());
    }
}

CDC* CDC::FromHandle(HDC dc) {
    if (!dc) {
        return nullptr;
    }
    DcMaps& maps = Maps();
    auto it = maps.attached.find(dc);
    if (it != maps.attached.end()) {
        return it->second;
    }
    // A temporary is not entered in the attached map, so two calls with the same unattached handle
    // give two different wrappers. Compare handles, not pointers.
    auto temporary = std::make_unique<CDC>();
    temporary->m_hDC = dc;
    temporary->m_hAttribDC = dc;
    // The vector may reallocate as it grows, but the objects are held by unique_ptr and do not
    // move, so pointers given out earlier stay valid until DeleteTempMap.
    maps.temporary.push_back(std::move(temporary));
    return maps.temporary.back().get();
}

// Temporaries do not own their contexts: they forget them before they go.
void CDC::DeleteTempMap() {
    for (auto& dc : Maps().temporary) {
        dc->m_hDC = nullptr;
        dc->m_hAttribDC = nullptr;
    }
    // Pointers to temporaries obtained from FromHandle dangle after this; code that keeps a
    // context longer should keep the HDC.
    Maps().temporary.clear();
}

// Meant for an object that holds no context, since an earlier handle is overwritten without being
// deleted. A null handle is refused and leaves the object as it was.
BOOL CDC::Attach(HDC dc) {
    if (!dc) {
        return FALSE;
    }
    m_hDC = dc;
    m_hAttribDC = dc;
    // The latest Attach of a handle wins: FromHandle then returns this object rather than one
    // attached before it.
    Maps().attached[dc] = this;
    return TRUE;
}

// Hands the output handle to the caller, who becomes responsible for it. An empty object returns
// null, which makes a second call harmless.
HDC CDC::Detach() {
    HDC dc = m_hDC;
    if (dc) {
        auto& attached = Maps().attached;
        auto it = attached.find(dc);
        // The entry may belong to another object, as when that one attached the same handle later
        // or this one is a temporary; such an entry must stay.
        if (it != attached.end() && it->second == this) {
            attached.erase(it);
        }
    }
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
    return dc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
    // A null argument asks GDI for a memory context compatible with the screen. If creation fails,
    // Attach receives null and returns FALSE, so the failure needs no test here.
    return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

BOOL CDC::DeleteDC() {
    if (!m_hDC) {
        return FALSE;
    }
    return ::DeleteDC(Detach());
}

HGDIOBJ CDC::SelectObject(HGDIOBJ object) {
    // Selections go to both contexts when they differ, and the output context's answer counts.
    if (m_hAttribDC && m_hAttribDC != m_hDC) {
        ::SelectObject(m_hAttribDC, object);
    }
    return m_hDC ? ::SelectObject(m_hDC, object) : ::SelectObject(m_hAttribDC, object);
}

CPen* CDC::SelectObject(CPen* pen) {
    // A null pen is passed on as a null handle. The previous pen comes back as a wrapper, which
    // the caller can select again to restore it.
    return CPen::FromHandle(reinterpret_cast<HPEN>(SelectObject(pen ? pen->m_hObject : nullptr)));
}
CBrush* CDC::SelectObject(CBrush* brush) {
    return CBrush::FromHandle(
        reinterpret_cast<HBRUSH>(SelectObject(brush ? brush->m_hObject : nullptr)));
}
CFont* CDC::SelectObject(CFont* font) {
    return CFont::FromHandle(
        reinterpret_cast<HFONT>(SelectObject(font ? font->m_hObject : nullptr)));
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return CBitmap::FromHandle(
        reinterpret_cast<HBITMAP>(SelectObject(bitmap ? bitmap->m_hObject : nullptr)));
}
CGdiObject* CDC::SelectObject(CGdiObject* object) {
    return CGdiObject::FromHandle(SelectObject(object ? object->m_hObject : nullptr));
}
int CDC::SelectObject(CRgn* region) {
    // Regions go through clipping, so the result is GDI's region type code and not a previous
    // object.
    return SelectClipRgn(region);
}
CGdiObject* CDC::SelectStockObject(int index) {
    return CGdiObject::FromHandle(SelectObject(::GetStockObject(index)));
}

CPen* CDC::GetCurrentPen() const {
    return CPen::FromHandle(reinterpret_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN)));
}
CBrush* CDC::GetCurrentBrush() const {
    return CBrush::FromHandle(reinterpret_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
CFont* CDC::GetCurrentFont() const {
    return CFont::FromHandle(reinterpret_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}
CBitmap* CDC::GetCurrentBitmap() const {
    return CBitmap::FromHandle(reinterpret_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

// Attribute setters change both contexts when they differ and report the attribute context's
// previous value.
namespace {
// Calls f on the output context first and returns what the attribute context says. When both
// handles are equal f runs once, which matters for relative changes: OffsetWindowOrg by 5 moves
// the origin by 5, not 10.
template <class R, class F> R OnBoth(HDC output, HDC attrib, F&& f) {
    if (output && output != attrib) {
        f(output);
    }
    return attrib ? f(attrib) : f(output);
}
} // namespace

COLORREF CDC::SetBkColor(COLORREF colour) {
    return OnBoth<COLORREF>(m_hDC, m_hAttribDC, [&](HDC dc) { return ::SetBkColor(dc, colour); });
}
COLORREF CDC::SetTextColor(COLORREF colour) {
    return OnBoth<COLORREF>(m_hDC, m_hAttribDC, [&](HDC dc) { return ::SetTextColor(dc, colour); });
}
int CDC::SetBkMode(int mode) {
    return OnBoth<int>(m_hDC, m_hAttribDC, [&](HDC dc) { return ::SetBkMode(dc, mode); });
}
int CDC::SetROP2(int mode) {
    return OnBoth<int>(m_hDC, m_hAttribDC, [&](HDC dc) { return ::SetROP2(dc, mode); });
}
int CDC::SetStretchBltMode(int mode) {
    return OnBoth<int>(m_hDC, m_hAttribDC, [&](HDC dc) { return ::SetStretchBltMode(dc, mode); });
}
UINT CDC::SetTextAlign(UINT align) {
    return OnBoth<UINT>(m_hDC, m_hAttribDC, [&](HDC dc) { return ::SetTextAlign(dc, align); });
}
int CDC::SetMapMode(int mode) {
    return OnBoth<int>(m_hDC, m_hAttribDC, [&](HDC dc) { return ::SetMapMode(dc, mode); });
}

CPoint CDC::GetWindowOrg() const {
    // Starts at zero, so a failed query yields (0, 0) rather than stray values; the other origin
    // and position calls do the same.
    POINT origin{};
    ::GetWindowOrgEx(m_hAttribDC, &origin);
    return origin;
}
CPoint CDC::SetWindowOrg(int x, int y) {
    return OnBoth<CPoint>(m_hDC, m_hAttribDC, [&](HDC dc) {
        POINT previous{};
        ::SetWindowOrgEx(dc, x, y, &previous);
        return CPoint(previous);
    });
}
CPoint CDC::OffsetWindowOrg(int dx, int dy) {
    return OnBoth<CPoint>(m_hDC, m_hAttribDC, [&](HDC dc) {
        POINT previous{};
        ::OffsetWindowOrgEx(dc, dx, dy, &previous);
        return CPoint(previous);
    });
}
CPoint CDC::GetViewportOrg() const {
    POINT origin{};
    ::GetViewportOrgEx(m_hAttribDC, &origin);
    return origin;
}
CPoint CDC::SetViewportOrg(int x, int y) {
    return OnBoth<CPoint>(m_hDC, m_hAttribDC, [&](HDC dc) {
        POINT previous{};
        ::SetViewportOrgEx(dc, x, y, &previous);
        return CPoint(previous);
    });
}
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    return OnBoth<CPoint>(m_hDC, m_hAttribDC, [&](HDC dc) {
        POINT previous{};
        ::OffsetViewportOrgEx(dc, dx, dy, &previous);
        return CPoint(previous);
    });
}

int CDC::ExcludeClipRect(int l, int t, int r, int b) {
    return OnBoth<int>(m_hDC, m_hAttribDC,
                       [&](HDC dc) { return ::ExcludeClipRect(dc, l, t, r, b); });
}
int CDC::IntersectClipRect(int l, int t, int r, int b) {
    return OnBoth<int>(m_hDC, m_hAttribDC,
                       [&](HDC dc) { return ::IntersectClipRect(dc, l, t, r, b); });
}
int CDC::SelectClipRgn(CRgn* region) {
    // A null region becomes a null handle, which removes the clip region instead of clipping
    // everything away.
    HRGN handle = region ? static_cast<HRGN>(*region) : nullptr;
    return OnBoth<int>(m_hDC, m_hAttribDC, [&](HDC dc) { return ::SelectClipRgn(dc, handle); });
}

CPoint CDC::GetCurrentPosition() const {
    POINT position{};
    ::GetCurrentPositionEx(m_hAttribDC, &position);
    return position;
}
CPoint CDC::MoveTo(int x, int y) {
    return OnBoth<CPoint>(m_hDC, m_hAttribDC, [&](HDC dc) {
        POINT previous{};
        ::MoveToEx(dc, x, y, &previous);
        return CPoint(previous);
    });
}
BOOL CDC::LineTo(int x, int y) {
    // The line is drawn on the output context alone, so a separate attribute context has its
    // position moved to the end point; without this GetCurrentPosition would still report the
    // start.
    if (m_hAttribDC && m_hAttribDC != m_hDC) {
        ::MoveToEx(m_hAttribDC, x, y, nullptr);
    }
    return ::LineTo(m_hDC, x, y);
}

// The background colour stays changed afterwards; a caller that needs the old one must save it.
void CDC::FillSolidRect(LPCRECT rect, COLORREF colour) {
    ::SetBkColor(m_hDC, colour);
    ::FillOpaqueRect(m_hDC, rect);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) {
    // Turns a size into edges: x = 10 and cx = 5 give left 10 and right 15, with the right edge
    // exclusive.
    const RECT rect{x, y, x + cx, y + cy};
    FillSolidRect(&rect, colour);
}

BOOL CDC::DrawState(CPoint point, CSize size, HICON icon, UINT flags, HBRUSH brush) {
    // The object kind is added to the caller's flags here, so callers pass just the state and
    // effect bits.
    return ::DrawStateA(m_hDC, brush, nullptr, reinterpret_cast<LPARAM>(icon), 0, point.x, point.y,
                        size.cx, size.cy, flags | DST_ICON);
}

BOOL CDC::DrawState(CPoint point, CSize size, HBITMAP bitmap, UINT flags, HBRUSH brush) {
    return ::DrawStateA(m_hDC, brush, nullptr, reinterpret_cast<LPARAM>(bitmap), 0, point.x,
                        point.y, size.cx, size.cy, flags | DST_BITMAP);
}

BOOL CDC::DrawState(CPoint point, CSize size, LPCSTR text, UINT flags, BOOL prefixText, int length,
                    HBRUSH brush) {
    // A length of 0 makes DrawState measure a null-terminated string itself. With prefixText set,
    // an ampersand marks the underlined letter instead of being drawn.
    return ::DrawStateA(m_hDC, brush, nullptr, reinterpret_cast<LPARAM>(text),
                        static_cast<WPARAM>(length), point.x, point.y, size.cx, size.cy,
                        flags | (prefixText ? DST_PREFIXTEXT : DST_TEXT));
}
