/*
 * Converts a toolbar to and from its byte layout; both directions must keep the same field order.
 */
#include "platform/base/toolbar_template.h"

#include "platform/base/resource_formats.h"
#include "platform/base/template_bytes.h"

std::optional<ToolbarTemplate> ParseToolbarTemplate(const void* data, std::size_t size) {
    if (data == nullptr) {
        return std::nullopt;
    }
    TemplateReader in(static_cast<const BYTE*>(data), size);
    // Each read happens only if the one before it succeeded, so the single test of count below
    // covers the tag and all three numbers.
    auto width = in.Tag(kToolbarLayoutTag) ? in.U16() : std::nullopt;
    auto height = width ? in.U16() : std::nullopt;
    auto count = height ? in.U16() : std::nullopt;
    if (!count) {
        return std::nullopt;
    }
    ToolbarTemplate toolbar{*width, *height, {}};
    for (WORD i = 0; i < *count; ++i) {
        auto command = in.U16();
        if (!command) {
            return std::nullopt;
        }
        toolbar.commands.push_back(*command);
    }
    // Bytes left over mean the count does not fit the data, so the whole resource is refused.
    if (!in.AtEnd()) {
        return std::nullopt;
    }
    return toolbar;
}

std::vector<BYTE> SerializeToolbarTemplate(const ToolbarTemplate& toolbar) {
    TemplateWriter out;
    out.Tag(kToolbarLayoutTag);
    out.U16(toolbar.buttonWidth);
    out.U16(toolbar.buttonHeight);
    out.U16(static_cast<WORD>(toolbar.commands.size()));
    for (WORD command : toolbar.commands) {
        out.U16(command);
    }
    return out.bytes();
}
