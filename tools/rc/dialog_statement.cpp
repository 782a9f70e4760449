/*
 * Reads a dialog from its rectangle to its END and returns the serialized template. ParseDialog
 * takes the rectangle, lets Option consume header statements until one does not match, settles the
 * style, and then reads the controls. The keyword of a control is looked up in ControlKinds, and
 * the form found there tells Control which fields to read and in what order. The functions advance
 * one shared parser, so the order of their calls is the grammar itself.
 */
#include "platform/base/dialog_template.h"
#include "platform/base/style_constants.h"
#include "tools/rc/script_parser.h"

#include <map>

namespace {

enum class Form {
    Text,    // TEXT, id, x, y, cx, cy [, style [, exstyle]]
    NoText,  // id, x, y, cx, cy [, style [, exstyle]]
    Icon,    // name, id, x, y [, cx, cy [, style [, exstyle]]]
    Control, // text, id, class, style, x, y, cx, cy [, exstyle]
};

// Control adds WS_CHILD and WS_VISIBLE to the defaults. For Form::Control the statement names its
// own class and style, so the table leaves both blank.
struct ControlKind {
    Form form;
    const char* className;
    DWORD defaults;
};

// The keys are capitals, so a keyword must go through Upper before the lookup. The map is static
// and constant, so an iterator into it stays valid while its control is read.
const std::map<std::string, ControlKind>& ControlKinds() {
    static const std::map<std::string, ControlKind> kinds{
        {"LTEXT", {Form::Text, "Static", SS_LEFT | WS_GROUP}},
        {"RTEXT", {Form::Text, "Static", SS_RIGHT | WS_GROUP}},
        {"CTEXT", {Form::Text, "Static", SS_CENTER | WS_GROUP}},
        {"PUSHBUTTON", {Form::Text, "Button", BS_PUSHBUTTON | WS_TABSTOP}},
        {"DEFPUSHBUTTON", {Form::Text, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP}},
        {"GROUPBOX", {Form::Text, "Button", BS_GROUPBOX}},
        {"CHECKBOX", {Form::Text, "Button", BS_CHECKBOX | WS_TABSTOP}},
        {"AUTOCHECKBOX", {Form::Text, "Button", BS_AUTOCHECKBOX | WS_TABSTOP}},
        {"STATE3", {Form::Text, "Button", BS_3STATE | WS_TABSTOP}},
        {"AUTO3STATE", {Form::Text, "Button", BS_AUTO3STATE | WS_TABSTOP}},
        {"RADIOBUTTON", {Form::Text, "Button", BS_RADIOBUTTON}},
        {"AUTORADIOBUTTON", {Form::Text, "Button", BS_AUTORADIOBUTTON}},
        {"EDITTEXT", {Form::NoText, "Edit", ES_LEFT | WS_BORDER | WS_TABSTOP}},
        {"ICON", {Form::Icon, "Static", SS_ICON}},
        {"CONTROL", {Form::Control, "", 0}},
    };
    return kinds;
}

std::string Upper(const std::string& text) {
    std::string upper;
    for (char c : text) {
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

// The range is checked before the cast, so a value such as 40000 is an error and does not wrap to
// a negative short.
short Coordinate(ScriptParser& p) {
    return static_cast<short>(p.NumberInRange(-32768, 32767, "coordinate"));
}

// Stops after cy and leaves a following comma unread, since the callers use that comma to tell
// whether optional fields come next.
void Rect(ScriptParser& p, short& x, short& y, short& cx, short& cy) {
    x = Coordinate(p);
    p.ExpectPunct(",");
    y = Coordinate(p);
    p.ExpectPunct(",");
    cx = Coordinate(p);
    p.ExpectPunct(",");
    cy = Coordinate(p);
}

// A control's text, or a picture's resource: a string, or an id.
TemplateName TextOrId(ScriptParser& p) {
    // Peek leaves the token in place, so the call chosen below still reads it.
    const Token& next = p.in().Peek();
    if (next.kind == TokenKind::String) {
        return TemplateName::Text(p.Text());
    }
    return TemplateName::Id(static_cast<WORD>(p.NumberInRange(0, 0xFFFF, "resource id")));
}

// Without a comma the style is just the defaults, and the extended style keeps its initial value.
// An extended style can be given only after a style, because the second comma is looked for only
// when the first was there.
void StyleAndExStyle(ScriptParser& p, DialogControlTemplate& control, DWORD defaults) {
    control.style = defaults;
    if (p.AcceptPunct(",")) {
        control.style = p.Style(defaults);
        if (p.AcceptPunct(",")) {
            control.exStyle = p.Style(0);
        }
    }
}

// Expects the keyword to be consumed already. The text, where the form has one, and the id come
// first in all forms; after them CONTROL and ICON take their own paths and return early.
DialogControlTemplate Control(ScriptParser& p, const ControlKind& kind) {
    DialogControlTemplate control;
    control.className = kind.className;
    const DWORD defaults = kind.defaults | WS_CHILD | WS_VISIBLE;
    if (kind.form != Form::NoText) {
        // Only Form::Text insists on a string; ICON and CONTROL may also name a resource by
        // number.
        control.text = kind.form == Form::Text ? TemplateName::Text(p.Text()) : TextOrId(p);
        p.ExpectPunct(",");
    }
    // The range covers both signed and unsigned 16-bit spellings, so -1 and 65535 are both
    // accepted.
    control.id = static_cast<int>(p.NumberInRange(-32768, 65535, "control id"));
    p.ExpectPunct(",");
    // CONTROL puts its class and style before the rectangle and requires them, so it cannot share
    // StyleAndExStyle with the other forms.
    if (kind.form == Form::Control) {
        const Token cls = p.in().Next();
        if (cls.kind != TokenKind::String && cls.kind != TokenKind::Identifier) {
            throw CompileError(cls.where, "expected a window class, found " + cls.Describe());
        }
        control.className = cls.text;
        p.ExpectPunct(",");
        control.style = p.Style(WS_CHILD | WS_VISIBLE);
        p.ExpectPunct(",");
        Rect(p, control.x, control.y, control.cx, control.cy);
        if (p.AcceptPunct(",")) {
            control.exStyle = p.Style(0);
        }
        return control;
    }
    if (kind.form == Form::Icon) {
        control.x = Coordinate(p);
        p.ExpectPunct(",");
        control.y = Coordinate(p);
        // Set before the size is looked for, because an icon that ends after y never reaches
        // StyleAndExStyle.
        control.style = defaults;
        if (p.AcceptPunct(",")) {
            control.cx = Coordinate(p);
            p.ExpectPunct(",");
            control.cy = Coordinate(p);
            StyleAndExStyle(p, control, defaults);
        }
        return control;
    }
    Rect(p, control.x, control.y, control.cx, control.cy);
    StyleAndExStyle(p, control, defaults);
    return control;
}

// The statements between the dialog's rectangle and its BEGIN. Returns false at BEGIN.
bool Option(ScriptParser& p, DialogTemplate& dialog, bool& styleGiven) {
    if (p.AcceptKeyword("STYLE")) {
        dialog.style = p.Style(0);
        // Recorded apart from the value, so that an explicit STYLE 0 is not mistaken for a missing
        // STYLE and replaced by the default.
        styleGiven = true;
    } else if (p.AcceptKeyword("EXSTYLE")) {
        dialog.exStyle = p.Style(0);
    } else if (p.AcceptKeyword("CAPTION")) {
        dialog.caption = p.Text();
    } else if (p.AcceptKeyword("FONT")) {
        dialog.font.pointSize = static_cast<WORD>(p.NumberInRange(1, 0xFFFF, "point size"));
        p.ExpectPunct(",");
        dialog.font.face = p.Text();
        if (p.AcceptPunct(",")) {
            dialog.font.weight = static_cast<WORD>(p.NumberInRange(0, 1000, "font weight"));
            if (p.AcceptPunct(",")) {
                dialog.font.italic = p.NumberInRange(0, 1, "italic flag") != 0;
                if (p.AcceptPunct(",")) {
                    dialog.font.charset = static_cast<BYTE>(p.NumberInRange(0, 255, "charset"));
                }
            }
        }
    } else if (p.AcceptKeyword("MENU")) {
        const Token name = p.in().Next();
        const ResourceKey key = p.Key(name);
        dialog.menu = key.isText ? TemplateName::Text(key.text) : TemplateName::Id(key.id);
    } else if (p.AcceptKeyword("CLASS")) {
        dialog.windowClass = TemplateName::Text(p.Text());
    } else if (p.AcceptKeyword("LANGUAGE")) {
        // Both numbers are read only to move the parser past them; the template does not receive
        // them.
        p.Number();
        p.ExpectPunct(",");
        p.Number();
    } else if (p.AcceptKeyword("CHARACTERISTICS") || p.AcceptKeyword("VERSION")) {
        p.Number();
    } else {
        return false;
    }
    return true;
}

} // namespace

std::vector<std::uint8_t> ParseDialog(ScriptParser& p) {
    DialogTemplate dialog;
    Rect(p, dialog.x, dialog.y, dialog.cx, dialog.cy);
    if (p.AcceptPunct(",")) {
        p.Number(); // the help id of DIALOGEX, which nothing uses
    }
    bool styleGiven = false;
    // Option does all the work in the condition. The token that stops it is left for ExpectBegin,
    // which reports it if it does not open the body.
    while (Option(p, dialog, styleGiven)) {
    }
    if (!styleGiven) {
        dialog.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
    }
    if (!dialog.caption.empty()) {
        // Added to an explicit STYLE as well, so a CAPTION statement is enough to get a title bar.
        dialog.style |= WS_CAPTION;
    }
    // DS_SETFONT announces the font fields in a dialog template. FONT accepts point sizes from 1
    // up, so 0 can stand for no font given.
    if (dialog.font.pointSize != 0) {
        dialog.style |= DS_SETFONT;
    }
    p.ExpectBegin();
    while (!p.AcceptEnd()) {
        const Token keyword = p.in().Next();
        // A token that is not an identifier skips the lookup, so a quoted "LTEXT" is refused as an
        // unknown control.
        auto kind = keyword.kind == TokenKind::Identifier ? ControlKinds().find(Upper(keyword.text))
                                                          : ControlKinds().end();
        if (kind == ControlKinds().end()) {
            throw CompileError(keyword.where, "unknown dialog control " + keyword.Describe());
        }
        dialog.controls.push_back(Control(p, kind->second));
        // The template header counts its controls in 16 bits: 65535 are accepted, and the next one
        // is an error.
        if (dialog.controls.size() > 0xFFFF) {
            throw CompileError(keyword.where, "too many controls");
        }
    }
    return SerializeDialogTemplate(dialog);
}
