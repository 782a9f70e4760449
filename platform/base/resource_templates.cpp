/*
 * Turns a named resource into a typed template. One shared helper finds the bytes, hands them to a
 * parser and reports a parser's refusal as invalid data; the public functions only pair a resource
 * type with its parser.
 */
#include "platform/base/resource_templates.h"

#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/base/resource.h"
#include "platform/base/resource_formats.h"

namespace {

// The return type is taken from the parser's own signature without calling it, so the parser must
// return a std::optional for the nullopt below to convert.
template <typename Parse>
auto LoadTemplate(HINSTANCE instance, LPCSTR name, LPCSTR type, Parse parse)
    -> decltype(parse(nullptr, 0)) {
    HRSRC found = FindResourceA(instance, name, type);
    if (found == nullptr) {
        return std::nullopt;
    }
    auto parsed =
        parse(LockResource(LoadResource(instance, found)), SizeofResource(instance, found));
    if (!parsed) {
        SetLastError(ERROR_INVALID_DATA);
    }
    return parsed;
}

} // namespace

std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE instance, LPCSTR name) {
    return LoadTemplate(instance, name, RT_DIALOG, ParseDialogTemplate);
}

std::optional<MenuTemplate> LoadMenuTemplate(HINSTANCE instance, LPCSTR name) {
    return LoadTemplate(instance, name, RT_MENU, ParseMenuTemplate);
}

std::optional<ToolbarTemplate> LoadToolbarTemplate(HINSTANCE instance, LPCSTR name) {
    return LoadTemplate(instance, name, RT_TOOLBAR, ParseToolbarTemplate);
}

std::optional<VersionTemplate> LoadVersionTemplate(HINSTANCE instance, LPCSTR name) {
    return LoadTemplate(instance, name, RT_VERSION, ParseVersionTemplate);
}
