#pragma once

// A dialog as the dialog manager builds it: the window's styles, caption, font and menu, and
// its controls in template order (which is also the Tab order), every position and size in
// dialog units. Dialogs from the program's resources arrive in this form; a dialog can also be
// described in code (the message box does).

#include "platform/base/style_constants.h"
#include "platform/base/win_types.h"

#include <string>
#include <vector>

struct DialogItemDesc {
    int id = -1;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string className; // "Button", "Edit", "Static"
    std::string text;
};

struct DialogFontDesc {
    WORD pointSize = 0; // 0: no font named; the system font is used
    WORD weight = 0;
    bool italic = false;
    std::string face;
};

struct DialogDesc {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    DialogFontDesc font;
    HMENU menu = nullptr; // already loaded; the dialog's window takes it as its menu bar
    std::vector<DialogItemDesc> items;
};
