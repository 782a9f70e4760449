/*
 * Converts accelerator tables between their resource bytes and ACCEL entries. Both directions
 * follow one layout, so a change to either must be matched in the other: a tag, a 16-bit count,
 * then six bytes per entry.
 */
#include "platform/base/accelerator_table.h"

#include "platform/base/resource_formats.h"
#include "platform/base/template_bytes.h"

std::optional<std::vector<ACCEL>> ParseAcceleratorTable(const void* data, std::size_t size) {
    if (data == nullptr) {
        return std::nullopt;
    }
    TemplateReader in(static_cast<const BYTE*>(data), size);
    auto count = in.Tag(kAcceleratorLayoutTag) ? in.U16() : std::nullopt;
    if (!count) {
        return std::nullopt;
    }
    std::vector<ACCEL> entries;
    for (WORD i = 0; i < *count; ++i) {
        auto flags = in.U8(), zero = in.U8();
        auto key = in.U16(), cmd = in.U16();
        // A field missing because the data ended early, or a nonzero filler byte, rejects the
        // whole table, not just this entry.
        if (!flags || !zero || !key || !cmd || *zero != 0) {
            return std::nullopt;
        }
        entries.push_back(ACCEL{*flags, *key, *cmd});
    }
    // Bytes left over after the counted entries also make the table invalid.
    if (!in.AtEnd()) {
        return std::nullopt;
    }
    return entries;
}

std::vector<BYTE> SerializeAcceleratorTable(const std::vector<ACCEL>& entries) {
    TemplateWriter out;
    out.Tag(kAcceleratorLayoutTag);
    out.U16(static_cast<WORD>(entries.size()));
    for (const ACCEL& entry : entries) {
        out.U8(entry.fVirt);
        out.U8(0);
        out.U16(entry.key);
        out.U16(entry.cmd);
    }
    return out.bytes();
}
