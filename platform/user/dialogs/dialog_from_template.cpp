/*
 * Copies a parsed dialog template field by field into the description used to build windows.
 * Controls keep their template order, and text that may be a string or a numeric id is flattened
 * to one string by TextOf.
 */
#include "platform/user/dialogs/dialog_from_template.h"

namespace {

// An id of 101 gives "#101". A kind that is neither text nor id gives an empty string, so the
// control simply has no text.
std::string TextOf(const TemplateName& name) {
    switch (name.kind) {
    case TemplateName::Kind::Text:
        return name.text;
    case TemplateName::Kind::Id:
        return "#" + std::to_string(name.id);
    default:
        return {};
    }
}

} // namespace

DialogDesc DialogDescFromTemplate(const DialogTemplate& dialog) {
    DialogDesc desc;
    desc.style = dialog.style;
    desc.exStyle = dialog.exStyle;
    desc.x = dialog.x;
    desc.y = dialog.y;
    desc.cx = dialog.cx;
    desc.cy = dialog.cy;
    desc.caption = dialog.caption;
    desc.font = DialogFontDesc{dialog.font.pointSize, dialog.font.weight, dialog.font.italic,
                               dialog.font.face};
    for (const DialogControlTemplate& control : dialog.controls) {
        DialogItemDesc item;
        item.id = control.id;
        item.style = control.style;
        item.exStyle = control.exStyle;
        item.x = control.x;
        item.y = control.y;
        item.cx = control.cx;
        item.cy = control.cy;
        item.className = control.className;
        item.text = TextOf(control.text);
        desc.items.push_back(std::move(item));
    }
    return desc;
}
