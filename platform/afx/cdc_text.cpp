/*
 * Passes text calls to the ANSI GDI functions: drawing goes to the output context, measuring to
 * the attribute context. The overloads without a length count the bytes and call the ones that
 * take it.
 */
#include "platform/afx/cdc.h"
#include "platform/gdi/text_output.h"

#include <cstring>

BOOL CDC::TextOut(int x, int y, LPCSTR text, int length) {
    return ::TextOutA(m_hDC, x, y, text, length);
}

BOOL CDC::TextOut(int x, int y, LPCSTR text) {
    // A null text counts as length 0, so strlen never sees a null pointer.
    return TextOut(x, y, text, text ? static_cast<int>(std::strlen(text)) : 0);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT length,
                     const INT* widths) {
    return ::ExtTextOutA(m_hDC, x, y, options, rect, text, length, widths);
}

int CDC::DrawText(LPCSTR text, int length, LPRECT rect, UINT format) {
    return ::DrawTextA(m_hDC, text, length, rect, format);
}

CSize CDC::GetTextExtent(LPCSTR text, int length) const {
    // Zeroed first, so a failed measurement gives an empty size.
    SIZE size{};
    ::GetTextExtentPoint32A(m_hAttribDC, text, length, &size);
    return size;
}

CSize CDC::GetTextExtent(LPCSTR text) const {
    return GetTextExtent(text, text ? static_cast<int>(std::strlen(text)) : 0);
}

BOOL CDC::GetTextMetrics(TEXTMETRICA* metrics) const {
    return ::GetTextMetricsA(m_hAttribDC, metrics);
}
