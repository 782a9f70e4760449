#pragma once

// A dialog resource as the dialog manager builds it. Menus and pictures named by the template
// are left to the caller (the window's menu bar is loaded by whoever has menus); an item's
// text given as a resource id becomes "#id".

#include "platform/base/dialog_template.h"
#include "platform/user/dialogs/dialog_desc.h"

DialogDesc DialogDescFromTemplate(const DialogTemplate& dialog);
