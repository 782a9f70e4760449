/*
 * Paints a static control's caption with DrawText over whatever is already there. On each paint
 * the window's style is translated into a DrawText format, so a style change shows at the next
 * paint without any stored state.
 */
#include "widgets/transparent_static.h"

#include "platform/afx/cwindow_dc.h"

namespace {

constexpr DWORD kEllipsisBits = 0xC000;
constexpr DWORD kEndEllipsis = 0x4000;
constexpr DWORD kPathEllipsis = 0x8000;
// Styles that keep a label on one line: the ellipses, SS_CENTERIMAGE, and the types with bit 2
// or 3 set (SS_LEFTNOWORDWRAP, SS_SIMPLE and the like).
constexpr DWORD kNoWrapBits = 0xC20C;

} // namespace

IMPLEMENT_DYNAMIC(CTransparentStatic, CStatic)

BEGIN_MESSAGE_MAP(CTransparentStatic, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

UINT CTransparentStatic::FormatForStyle(DWORD style) {
    UINT format = 0;
    if (style & SS_RIGHT) {
        format |= DT_RIGHT;
    }
    if (style & SS_CENTER) {
        format |= DT_CENTER;
    }
    if (style & SS_CENTERIMAGE) {
        // DrawText honours DT_VCENTER only together with DT_SINGLELINE.
        format |= DT_VCENTER | DT_SINGLELINE;
    }
    if (style & SS_NOPREFIX) {
        format |= DT_NOPREFIX;
    }
    if (style & kEllipsisBits) {
        format |= DT_WORD_ELLIPSIS;
    }
    if (style & kEndEllipsis) {
        format |= DT_END_ELLIPSIS;
    }
    if (style & kPathEllipsis) {
        format |= DT_PATH_ELLIPSIS;
    }
    // Plain SS_LEFT is 0 and has none of these bits, so it wraps; SS_CENTERIMAGE, 0x200, is among
    // them and stays on one line.
    if (!(style & kNoWrapBits)) {
        format |= DT_WORDBREAK;
    }
    return format;
}

void CTransparentStatic::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CString text;
    GetWindowText(text);

    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
    // WM_GETFONT gives null for a control left on the system font; the context's default font then
    // serves.
    HGDIOBJ previousFont = font ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(text, text.GetLength(), &client, FormatForStyle(GetStyle()));
    if (previousFont) {
        dc.SelectObject(previousFont);
    }
}
