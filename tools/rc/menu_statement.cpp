/*
 * Builds the item tree of a menu and returns it serialized. Items reads one block from BEGIN to
 * END and calls itself for a POPUP, so the tree follows the nesting of the script. The extended
 * flag passes down unchanged and decides whether an item's trailing fields are read by
 * ExtendedFields as positional expressions or by PlainOptions as keywords.
 */
#include "platform/base/menu_flags.h"
#include "platform/base/menu_template.h"
#include "tools/rc/script_parser.h"

namespace {

// The options of a plain MENU item, written after its id: CHECKED, GRAYED, ...
void PlainOptions(ScriptParser& p, MenuItemTemplate& item) {
    // The comma is optional before an option, so "CHECKED, GRAYED" and "CHECKED GRAYED" give the
    // same state. The first word that is no option ends the loop and stays unread.
    for (;;) {
        p.AcceptPunct(",");
        if (p.AcceptKeyword("CHECKED")) {
            item.state |= MFS_CHECKED;
        } else if (p.AcceptKeyword("GRAYED")) {
            item.state |= MF_GRAYED;
        } else if (p.AcceptKeyword("INACTIVE")) {
            item.state |= MF_DISABLED;
        } else if (p.AcceptKeyword("MENUBARBREAK")) {
            item.type |= MFT_MENUBARBREAK;
        } else if (p.AcceptKeyword("MENUBREAK")) {
            item.type |= MFT_MENUBREAK;
        } else if (p.AcceptKeyword("HELP")) {
            item.type |= MFT_RIGHTJUSTIFY;
        } else {
            return;
        }
    }
}

// MENUEX items: [, id [, type [, state [, helpId]]]] as expressions.
void ExtendedFields(ScriptParser& p, MenuItemTemplate& item, bool popup) {
    if (!p.AcceptPunct(",")) {
        return;
    }
    item.id = static_cast<UINT>(p.NumberInRange(0, 0xFFFF, "menu id"));
    if (p.AcceptPunct(",")) {
        item.type = p.Style(0);
        if (p.AcceptPunct(",")) {
            item.state = p.Style(0);
            // Only a popup has a help id, which is read and dropped. After a MENUITEM's state
            // another comma stays unread, and Items then refuses it.
            if (popup && p.AcceptPunct(",")) {
                p.Number(); // help id
            }
        }
    }
}

std::vector<MenuItemTemplate> Items(ScriptParser& p, bool extended, int depth) {
    // The menu's own block is depth 0, so 16 nested popups pass and the 17th throws before its
    // block is read. This bounds the recursion.
    if (depth > 16) {
        throw CompileError(p.in().Peek().where, "popups nest more than 16 deep");
    }
    std::vector<MenuItemTemplate> items;
    p.ExpectBegin();
    while (!p.AcceptEnd()) {
        MenuItemTemplate item;
        const Token keyword = p.in().Next();
        if (keyword.IsKeyword("POPUP")) {
            item.popup = true;
            item.text = p.Text();
            if (extended) {
                ExtendedFields(p, item, true);
            } else {
                PlainOptions(p, item);
            }
            item.items = Items(p, extended, depth + 1);
        } else if (keyword.IsKeyword("MENUITEM")) {
            // A separator has no text, id or options in either form of menu.
            if (p.AcceptKeyword("SEPARATOR")) {
                item.type = MFT_SEPARATOR;
            } else {
                item.text = p.Text();
                if (extended) {
                    ExtendedFields(p, item, false);
                } else {
                    // A plain item must have an id, while an extended one may end after its text.
                    p.ExpectPunct(",");
                    item.id = static_cast<UINT>(p.NumberInRange(0, 0xFFFF, "menu id"));
                    PlainOptions(p, item);
                }
            }
        } else {
            throw CompileError(keyword.where,
                               "expected POPUP, MENUITEM or END, found " + keyword.Describe());
        }
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace

std::vector<std::uint8_t> ParseMenu(ScriptParser& p, bool extended) {
    MenuTemplate menu;
    menu.items = Items(p, extended, 0);
    return SerializeMenuTemplate(menu);
}
