#pragma once

// Creating and deleting the objects behind HDCs. Internal to the drawing layer.

#include "platform/gdi/device_context.h"

HDC CreateDcObject(DeviceContext::Type type);
bool DeleteDcObject(HDC dc);
// The 1 x 1 monochrome stock bitmap every new memory context starts with.
HGDIOBJ DefaultBitmap();

#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"

// Runs f on the context behind dc under the drawing lock; a bad handle gives fallback and
// ERROR_INVALID_HANDLE.
template <class R, class F> R WithDc(HDC dc, R fallback, F&& f) {
    DrawingLock lock(DrawingMutex());
    DeviceContext* context = FindDc(dc);
    if (!context) {
        SetLastError(ERROR_INVALID_HANDLE);
        return fallback;
    }
    return f(*context);
}
