/*
 * Creates surface contexts and changes their origin and system clip under the drawing lock. Both
 * changes go through WithSurfaceDc, which refuses other context types and invalidates the clip
 * afterwards.
 */
#include "platform/gdi/surface_dc.h"

#include "platform/gdi/dc_registry.h"

namespace {

template <class F> bool WithSurfaceDc(HDC dc, F&& f) {
    return WithDc(dc, false, [&](DeviceContext& c) {
        if (c.m_type != DeviceContext::Type::Surface) {
            return false;
        }
        f(c);
        // Must follow f, since the clip depends on the origin and system clip that f has just
        // changed.
        c.InvalidateClip();
        return true;
    });
}

// The flag keeps "no restriction" (null) apart from an empty region, which lets nothing be drawn.
// The region is copied, so the caller's need not outlive the call.
void SetSystemClip(DeviceContext& c, const Region* systemClip) {
    c.m_hasSystemClip = systemClip != nullptr;
    c.m_systemClip = systemClip ? *systemClip : Region();
}

} // namespace

HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, POINT deviceOrigin,
                    const Region* systemClip) {
    if (!surface) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Held from creation to the last assignment, so other threads taking this lock do not meet a
    // half-prepared context.
    DrawingLock lock(DrawingMutex());
    HDC dc = CreateDcObject(DeviceContext::Type::Surface);
    DeviceContext* c = FindDc(dc);
    c->m_surface = std::move(surface);
    c->m_deviceOrigin = deviceOrigin;
    SetSystemClip(*c, systemClip);
    c->InvalidateClip();
    return dc;
}

HDC CreateReadThroughDC(PixelReader reader) {
    if (!reader) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    DrawingLock lock(DrawingMutex());
    HDC dc = CreateDcObject(DeviceContext::Type::Surface);
    DeviceContext* c = FindDc(dc);
    // This surface is 0 x 0, so there are no pixels for drawing to land on; reads use the reader
    // instead.
    c->m_surface = std::make_shared<Surface>();
    c->m_readThrough = std::move(reader);
    c->InvalidateClip();
    return dc;
}

// Also true for read-through contexts, which are created with the same type.
bool IsSurfaceDC(HDC dc) {
    DrawingLock lock(DrawingMutex());
    DeviceContext* c = FindDc(dc);
    return c && c->m_type == DeviceContext::Type::Surface;
}

bool SetSurfaceDCSystemClip(HDC dc, const Region* systemClip) {
    return WithSurfaceDc(dc, [&](DeviceContext& c) { SetSystemClip(c, systemClip); });
}

bool SetSurfaceDCOrigin(HDC dc, POINT deviceOrigin) {
    return WithSurfaceDc(dc, [&](DeviceContext& c) { c.m_deviceOrigin = deviceOrigin; });
}

std::shared_ptr<Surface> GetDCSurface(HDC dc) {
    return WithDc(dc, std::shared_ptr<Surface>(), [](DeviceContext& c) { return c.m_surface; });
}

// The mutex is recursive, so a thread holding this lock can still call the functions above.
std::unique_lock<std::recursive_mutex> LockDrawing() {
    return std::unique_lock<std::recursive_mutex>(DrawingMutex());
}
