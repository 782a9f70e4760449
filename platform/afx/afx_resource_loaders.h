#pragma once

// How the framework reads the program's own resources when no other reader was installed:
// dialog templates (with their menu bar loaded), string tables, and the items of real menus
// for the command-update pass. Every program that links the class library gets these.

#include "platform/afx/cwnd.h"
#include "platform/user/dialogs/dialog_desc.h"

#include <string>

// Dialog `id` of `module`, its menu (when the template names one) loaded for the window to
// take: the caller owns that menu. False when there is no such dialog or it is damaged.
bool AfxLoadDialogResource(HINSTANCE module, UINT id, DialogDesc& out);
// String `id` of `module`'s string table, whole.
bool AfxLoadStringResource(HINSTANCE module, UINT id, std::string& out);
// The items of menus made by the menu layer.
AfxPopupItems& AfxMenuPopupItems();
