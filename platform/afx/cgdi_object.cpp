/*
 * Keeps the link between GDI handles and their wrapper objects. Attach and Detach maintain the
 * attached map, the cast helper in the header reads it through FindAttached, and the wrappers that
 * helper has to make go to KeepTemporary, which holds them until DeleteTempMap.
 */
#include "platform/afx/cgdi_object.h"

#include "platform/afx/cdc.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// Wrappers are per thread, as the objects' users are: each thread sees its own attached
// objects and keeps its own temporaries.
struct ObjectMaps {
    std::unordered_map<HGDIOBJ, CGdiObject*> attached;
    std::vector<std::unique_ptr<CGdiObject>> temporary;
};

ObjectMaps& Maps() {
    thread_local ObjectMaps maps;
    return maps;
}

} // namespace

CGdiObject::~CGdiObject() {
    DeleteObject();
}

// A null handle is refused, so a creation call that failed comes back from here as FALSE.
BOOL CGdiObject::Attach(HGDIOBJ object) {
    if (!object) {
        return FALSE;
    }
    m_hObject = object;
    Maps().attached[object] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ object = m_hObject;
    if (object) {
        auto& attached = Maps().attached;
        auto it = attached.find(object);
        // Two wrappers can hold one handle, as with a stock object. The later Attach took over the
        // entry, and the earlier wrapper must not erase it.
        if (it != attached.end() && it->second == this) {
            attached.erase(it);
        }
    }
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) {
        return FALSE;
    }
    // Detach runs first, so the map has no entry left by the time GDI is free to hand out the same
    // handle value again.
    return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int index) {
    return Attach(::GetStockObject(index));
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) {
    return FromHandleAs<CGdiObject>(object);
}

CGdiObject* CGdiObject::FindAttached(HGDIOBJ object) {
    auto& attached = Maps().attached;
    auto it = attached.find(object);
    return it == attached.end() ? nullptr : it->second;
}

void CGdiObject::KeepTemporary(CGdiObject* object) {
    Maps().temporary.emplace_back(object);
}

// Temporaries do not own their handles: they forget them before they go.
void CGdiObject::DeleteTempMap() {
    for (auto& object : Maps().temporary) {
        object->m_hObject = nullptr;
    }
    Maps().temporary.clear();
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
    return bitmap && Attach(reinterpret_cast<HGDIOBJ>(::CreatePatternBrush(*bitmap)));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return dc &&
           Attach(reinterpret_cast<HGDIOBJ>(::CreateCompatibleBitmap(dc->m_hDC, width, height)));
}
