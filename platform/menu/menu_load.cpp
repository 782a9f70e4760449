#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/base/resource.h"
#include "platform/menu/menu_builder.h"

#include <vector>

// Menu templates are read by the resource layer; until a build has that reader, menus come
// from code only and LoadMenuA finds none.
#if __has_include("platform/base/menu_template.h")
#include "platform/base/menu_template.h"
#define VELTRANE_HAVE_MENU_TEMPLATES 1
#endif

namespace {
LPCSTR const kMenuResourceType = MAKEINTRESOURCEA(4);
} // namespace

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
    HRSRC resource = FindResourceA(instance, name, kMenuResourceType);
    if (resource == nullptr) {
        return nullptr;
    }
#ifdef VELTRANE_HAVE_MENU_TEMPLATES
    const void* data = LockResource(LoadResource(instance, resource));
    auto parsed = ParseMenuTemplate(data, SizeofResource(instance, resource));
    if (!parsed) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return BuildMenu(parsed->items);
#else
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
#endif
}
