/*
 * Loads icons, cursors and bitmaps by number from the module that AfxGetResourceHandle selects,
 * giving null for an id that does not fit in 16 bits.
 */
#include "platform/afx/afx_pictures.h"

#include "platform/afx/afx_resource_handle.h"
#include "platform/picture/resource_images.h"

namespace {

// Callers check the range first: the cast would turn 0x10001 into 1 and load another picture.
LPCSTR Name(UINT id) {
    return MAKEINTRESOURCEA(static_cast<WORD>(id));
}

} // namespace

HICON AfxLoadIcon(UINT id) {
    return id <= 0xFFFF ? ::LoadIconA(AfxGetResourceHandle(), Name(id)) : nullptr;
}

HCURSOR AfxLoadCursor(UINT id) {
    return id <= 0xFFFF
               ? static_cast<HCURSOR>(::LoadImageA(AfxGetResourceHandle(), Name(id), IMAGE_CURSOR,
                                                   0, 0, LR_DEFAULTSIZE | LR_SHARED))
               : nullptr;
}

HBITMAP AfxLoadBitmap(UINT id) {
    return id <= 0xFFFF ? ::LoadBitmapA(AfxGetResourceHandle(), Name(id)) : nullptr;
}
