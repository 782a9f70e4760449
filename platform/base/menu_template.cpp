/*
 * Converts menu resources between packed bytes and a tree of MenuItemTemplate. A list is a 16-bit
 * count followed by its items, and a popup's own list comes directly after its text, so ReadItems
 * and WriteItems recurse at that point and must keep the same field order. A failure at any depth
 * makes ParseMenuTemplate return nullopt and drop what was read.
 */
#include "platform/base/menu_template.h"

#include "platform/base/menu_flags.h"
#include "platform/base/resource_formats.h"
#include "platform/base/template_bytes.h"

namespace {

// The top-level list is depth 0 and the test is depth > 16, so sixteen nested popup levels are
// accepted and a seventeenth is refused. This bounds the recursion on damaged data.
constexpr int kMaxDepth = 16;

bool ReadItems(TemplateReader& in, std::vector<MenuItemTemplate>& items, int depth) {
    auto count = in.U16();
    if (!count || depth > kMaxDepth) {
        return false;
    }
    for (WORD i = 0; i < *count; ++i) {
        MenuItemTemplate item;
        auto type = in.U32(), state = in.U32(), id = in.U32();
        auto popup = in.U8();
        auto text = popup ? in.Text() : std::nullopt;
        if (!type || !state || !id || !text || *popup > 1) {
            return false;
        }
        item.type = *type;
        item.state = *state;
        item.id = *id;
        item.popup = *popup == 1;
        item.text = std::move(*text);
        if (item.popup && !ReadItems(in, item.items, depth + 1)) {
            return false;
        }
        items.push_back(std::move(item));
    }
    return true;
}

void WriteItems(TemplateWriter& out, const std::vector<MenuItemTemplate>& items) {
    out.U16(static_cast<WORD>(items.size()));
    for (const MenuItemTemplate& item : items) {
        out.U32(item.type);
        out.U32(item.state);
        out.U32(item.id);
        out.U8(item.popup ? 1 : 0);
        out.Text(item.text);
        if (item.popup) {
            WriteItems(out, item.items);
        }
    }
}

} // namespace

bool MenuItemTemplate::IsSeparator() const {
    return (type & MFT_SEPARATOR) != 0;
}

std::optional<MenuTemplate> ParseMenuTemplate(const void* data, std::size_t size) {
    if (data == nullptr) {
        return std::nullopt;
    }
    TemplateReader in(static_cast<const BYTE*>(data), size);
    MenuTemplate menu;
    // The operands run left to right: the tag comes first, then the items, and only then can
    // leftover bytes be detected.
    if (!in.Tag(kMenuLayoutTag) || !ReadItems(in, menu.items, 0) || !in.AtEnd()) {
        return std::nullopt;
    }
    return menu;
}

std::vector<BYTE> SerializeMenuTemplate(const MenuTemplate& menu) {
    TemplateWriter out;
    out.Tag(kMenuLayoutTag);
    WriteItems(out, menu.items);
    return out.bytes();
}

// Looks at this list alone and does not descend into popups.
int FindDefaultMenuItem(const std::vector<MenuItemTemplate>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].state & MFS_DEFAULT) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
