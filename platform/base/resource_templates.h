#pragma once

#include "platform/base/dialog_template.h"
#include "platform/base/menu_template.h"
#include "platform/base/toolbar_template.h"
#include "platform/base/version_template.h"
#include "platform/base/win_types.h"

#include <optional>

// Typed access to the templates in the program's resources, for the code that builds
// dialogs, menus and toolbars from them. Each finds the resource by name (an integer id
// through MAKEINTRESOURCEA, or text) and reads it; nullopt when it is missing (last error as
// FindResourceA sets it) or damaged (ERROR_INVALID_DATA).
std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE instance, LPCSTR name);
std::optional<MenuTemplate> LoadMenuTemplate(HINSTANCE instance, LPCSTR name);
std::optional<ToolbarTemplate> LoadToolbarTemplate(HINSTANCE instance, LPCSTR name);
std::optional<VersionTemplate> LoadVersionTemplate(HINSTANCE instance, LPCSTR name);
