#pragma once

// An off-screen device context that collects the drawing of one rectangle and copies it to
// the target when it ends, so that a menu item is composed out of sight and shown with one
// copy. Its bitmap covers the rectangle alone, with the window origin at the rectangle's
// corner, so callers draw in the target's coordinates without translating and drawing outside
// the rectangle is discarded. It must end before the target is released.

#include "platform/afx/cdc.h"

class CStagingDC : public CDC {
public:
    // An empty (or null) rectangle stands for the target's whole clip box.
    CStagingDC(CDC* target, const RECT* rect);
    ~CStagingDC() override;
    CStagingDC(const CStagingDC&) = delete;
    CStagingDC& operator=(const CStagingDC&) = delete;

    const CRect& PaintedRect() const { return m_rect; }

private:
    CDC* m_pTargetDC;
    CBitmap m_bitmap;
    CRect m_rect;
    HGDIOBJ m_oldBitmap = nullptr;
};
