#pragma once

// Selects a solid brush of a colour into a device context for the scope's life; the colour
// kHollowBrushColor selects the stock hollow brush instead, so figures draw outlines only.

#include "platform/afx/cdc.h"

inline constexpr COLORREF kHollowBrushColor = 0xFFFFFFFFu;

class CBrushScope {
public:
    CBrushScope(CDC* dc, COLORREF colour);
    ~CBrushScope();
    CBrushScope(const CBrushScope&) = delete;
    CBrushScope& operator=(const CBrushScope&) = delete;

private:
    CBrush m_brush; // empty for the hollow brush, which is a stock object
    CDC* m_pDC;
    HGDIOBJ m_oldBrush = nullptr;
};
