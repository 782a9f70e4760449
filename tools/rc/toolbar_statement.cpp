/*
 * Reads a toolbar statement from the button size to its END and returns the serialized template.
 * Buttons and separators share one command list, in script order, with 0 standing for a separator.
 */
#include "platform/base/toolbar_template.h"
#include "tools/rc/script_parser.h"

std::vector<std::uint8_t> ParseToolbar(ScriptParser& p) {
    ToolbarTemplate toolbar;
    toolbar.buttonWidth = static_cast<WORD>(p.NumberInRange(1, 0xFFFF, "button width"));
    p.ExpectPunct(",");
    toolbar.buttonHeight = static_cast<WORD>(p.NumberInRange(1, 0xFFFF, "button height"));
    p.ExpectBegin();
    while (!p.AcceptEnd()) {
        const Token keyword = p.in().Next();
        if (keyword.IsKeyword("BUTTON")) {
            // The range starts at 1 because a 0 in this list would read as a separator.
            toolbar.commands.push_back(
                static_cast<WORD>(p.NumberInRange(1, 0xFFFF, "button command")));
        } else if (keyword.IsKeyword("SEPARATOR")) {
            toolbar.commands.push_back(0);
        } else {
            throw CompileError(keyword.where,
                               "expected BUTTON, SEPARATOR or END, found " + keyword.Describe());
        }
    }
    return SerializeToolbarTemplate(toolbar);
}
