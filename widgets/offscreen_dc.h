#pragma once

// A device context that collects drawing in a memory bitmap the size of the target's clip box
// and copies it to the target in one BitBlt when it goes out of scope, so that a picture built
// in many steps never shows half-made. A printer target is drawn on directly.

#include "platform/afx/cdc.h"
#include "platform/afx/cgdi_object.h"
#include "platform/afx/crect.h"

class COffscreenDC : public CDC {
public:
    explicit COffscreenDC(CDC* target);
    ~COffscreenDC() override;
    COffscreenDC(const COffscreenDC&) = delete;
    COffscreenDC& operator=(const COffscreenDC&) = delete;

private:
    CBitmap m_bitmap;
    CBitmap* m_previousBitmap = nullptr;
    CDC* m_target;
    CRect m_area;
    BOOL m_offscreen;
};
