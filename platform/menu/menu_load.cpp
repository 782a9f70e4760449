#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/base/resource.h"
#include "platform/menu/menu_builder.h"

#include <vector>

// Menu templates are read by the resource layer; a build without that reader makes menus in
// code only, and LoadMenuA finds none.
#if __has_include("platform/base/resource_templates.h")
#include "platform/base/resource_templates.h"
#define VELTRANE_HAVE_MENU_TEMPLATES 1
#endif

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
#ifdef VELTRANE_HAVE_MENU_TEMPLATES
    auto parsed = LoadMenuTemplate(instance, name);
    if (!parsed) {
        return nullptr;
    }
    return BuildMenu(parsed->items);
#else
    (void)instance;
    (void)name;
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
#endif
}
