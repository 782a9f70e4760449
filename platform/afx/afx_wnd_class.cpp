/*
 * Hands out window class names built from the class settings, registering a class on the first
 * request and returning the stored name afterwards. One lock covers the lookup, the registration
 * and the insertion, so two threads asking for the same settings cannot both register them.
 */
#include "platform/afx/afx_wnd_class.h"

#include "platform/afx/afx_resource_handle.h"
#include "platform/user/window_api.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace {

// Names handed out stay valid for the life of the process: callers keep the pointer.
struct ClassNames {
    std::mutex lock;
    // Set elements do not move when others are added, so a pointer into a stored name stays good
    // as long as nothing is erased.
    std::set<std::string> registered;
};

ClassNames& Names() {
    static ClassNames names;
    return names;
}

// Each setting is part of the name, so equal settings give equal names and different ones do not
// share a class.
std::string NameFor(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    char name[96];
    std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
                  static_cast<void*>(background), static_cast<void*>(icon));
    return name;
}

} // namespace

LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    std::string name = NameFor(classStyle, cursor, background, icon);
    ClassNames& names = Names();
    std::lock_guard<std::mutex> guard(names.lock);
    auto found = names.registered.find(name);
    if (found != names.registered.end()) {
        return found->c_str();
    }
    WNDCLASSA windowClass{};
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = &DefWindowProcA;
    windowClass.hInstance = AfxGetResourceHandle();
    windowClass.hIcon = icon;
    windowClass.hCursor = cursor;
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name.c_str();
    WNDCLASSA existing{};
    // Registration also fails when the module already has a class of this name; that class is then
    // accepted.
    if (!RegisterClassA(&windowClass) &&
        !GetClassInfoA(windowClass.hInstance, name.c_str(), &existing)) {
        return nullptr;
    }
    return names.registered.insert(name).first->c_str();
}
