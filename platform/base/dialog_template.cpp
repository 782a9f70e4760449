/*
 * Converts dialog resources between their packed byte layout and DialogTemplate. Parsing takes the
 * layout tag, styles, rectangle, menu, window class, caption and font, then a 16-bit count and
 * that many controls; serializing writes the same fields in the same order. Fields are found by
 * position, so the two sides must change together or later fields are misread. A failed read gives
 * an empty optional, which the helpers pass up until ParseDialogTemplate returns nullopt, so
 * callers do not get a half-filled dialog.
 */
#include "platform/base/dialog_template.h"

#include "platform/base/resource_formats.h"

namespace {

// Each initializer in a declaration finishes before the next begins, so the four values are read
// in stored order. The outputs change only once all four are present.
bool ReadRect(TemplateReader& in, short& x, short& y, short& cx, short& cy) {
    auto a = in.I16(), b = in.I16(), c = in.I16(), d = in.I16();
    if (!a || !b || !c || !d) {
        return false;
    }
    x = *a;
    y = *b;
    cx = *c;
    cy = *d;
    return true;
}

std::optional<DialogControlTemplate> ReadControl(TemplateReader& in) {
    DialogControlTemplate control;
    auto id = in.I32();
    auto style = in.U32();
    auto exStyle = in.U32();
    if (!id || !style || !exStyle || !ReadRect(in, control.x, control.y, control.cx, control.cy)) {
        return std::nullopt;
    }
    auto className = in.Text();
    // The text is read only after a class name and is empty otherwise, so the test of text covers
    // both reads.
    auto text = className ? in.Name() : std::nullopt;
    if (!text) {
        return std::nullopt;
    }
    control.id = *id;
    control.style = *style;
    control.exStyle = *exStyle;
    control.className = std::move(*className);
    control.text = std::move(*text);
    return control;
}

bool ReadFont(TemplateReader& in, DialogFont& font) {
    auto pointSize = in.U16();
    auto weight = in.U16();
    auto italic = in.U8();
    auto charset = in.U8();
    // Making face depend on charset lets one check cover both. The other checks test presence, not
    // value, so a stored point size of 0 passes.
    auto face = charset ? in.Text() : std::nullopt;
    // The italic byte is a flag: any other value is damage, not a second way to say "yes".
    if (!pointSize || !weight || !italic || !face || *italic > 1) {
        return false;
    }
    font = DialogFont{*pointSize, *weight, *italic != 0, *charset, std::move(*face)};
    return true;
}

} // namespace

// The first match wins, which matters for -1 because several controls may share it. The pointer
// refers into controls, so it can dangle once that vector changes or the dialog is destroyed.
const DialogControlTemplate* DialogTemplate::FindControl(int id) const {
    for (const DialogControlTemplate& control : controls) {
        if (control.id == id) {
            return &control;
        }
    }
    return nullptr;
}

std::optional<DialogTemplate> ParseDialogTemplate(const void* data, std::size_t size) {
    if (data == nullptr) {
        return std::nullopt;
    }
    TemplateReader in(static_cast<const BYTE*>(data), size);
    DialogTemplate dialog;
    // Each step runs only if the one before succeeded, so testing exStyle also covers the tag and
    // the style.
    auto style = in.Tag(kDialogLayoutTag) ? in.U32() : std::nullopt;
    auto exStyle = style ? in.U32() : std::nullopt;
    if (!exStyle || !ReadRect(in, dialog.x, dialog.y, dialog.cx, dialog.cy)) {
        return std::nullopt;
    }
    dialog.style = *style;
    dialog.exStyle = *exStyle;
    auto menu = in.Name();
    auto windowClass = menu ? in.Name() : std::nullopt;
    auto caption = windowClass ? in.Text() : std::nullopt;
    if (!caption || !ReadFont(in, dialog.font)) {
        return std::nullopt;
    }
    dialog.menu = std::move(*menu);
    dialog.windowClass = std::move(*windowClass);
    dialog.caption = std::move(*caption);
    auto count = in.U16();
    if (!count) {
        return std::nullopt;
    }
    for (WORD i = 0; i < *count; ++i) {
        auto control = ReadControl(in);
        if (!control) {
            return std::nullopt;
        }
        dialog.controls.push_back(std::move(*control));
    }
    // Bytes left over after the last control make the whole resource invalid, even though every
    // field could be read.
    if (!in.AtEnd()) {
        return std::nullopt;
    }
    return dialog;
}

std::vector<BYTE> SerializeDialogTemplate(const DialogTemplate& dialog) {
    TemplateWriter out;
    out.Tag(kDialogLayoutTag);
    out.U32(dialog.style);
    out.U32(dialog.exStyle);
    for (short v : {dialog.x, dialog.y, dialog.cx, dialog.cy}) {
        out.I16(v);
    }
    out.Name(dialog.menu);
    out.Name(dialog.windowClass);
    out.Text(dialog.caption);
    out.U16(dialog.font.pointSize);
    out.U16(dialog.font.weight);
    // Written as exactly 0 or 1, since ReadFont rejects a larger value.
    out.U8(dialog.font.italic ? 1 : 0);
    out.U8(dialog.font.charset);
    out.Text(dialog.font.face);
    out.U16(static_cast<WORD>(dialog.controls.size()));
    for (const DialogControlTemplate& control : dialog.controls) {
        out.I32(control.id);
        out.U32(control.style);
        out.U32(control.exStyle);
        for (short v : {control.x, control.y, control.cx, control.cy}) {
            out.I16(v);
        }
        out.Text(control.className);
        out.Name(control.text);
    }
    return out.bytes();
}
