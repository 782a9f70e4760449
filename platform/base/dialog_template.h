#pragma once

#include "platform/base/template_bytes.h"
#include "platform/base/win_types.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// A dialog as its resource describes it, for the code that creates dialogs and their
// controls. Positions and sizes are in dialog units.
struct DialogControlTemplate {
    int id = 0; // -1 for the static texts and frames nobody refers to
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string className; // "Button", "Edit", "Static", ...
    TemplateName text;     // a text, or the id of a picture control's bitmap or icon
};

struct DialogFont {
    WORD pointSize = 0; // 0: the template names no font
    WORD weight = 0;
    bool italic = false;
    BYTE charset = 0;
    std::string face;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    TemplateName menu;
    TemplateName windowClass;
    std::string caption;
    DialogFont font;
    std::vector<DialogControlTemplate> controls; // in template order, which is tab order

    const DialogControlTemplate* FindControl(int id) const;
};

// Reads a dialog resource (layout "VDL1"); nullopt when the bytes are not a whole, valid one.
std::optional<DialogTemplate> ParseDialogTemplate(const void* data, std::size_t size);
std::vector<BYTE> SerializeDialogTemplate(const DialogTemplate& dialog);
