/*
 * Turns a packed version resource into a VersionTemplate and back. Reading and writing walk the
 * same sequence: layout tag, two four-part versions, five 32-bit fields, counted string tables,
 * then counted language and code page pairs. A change to the order on one side therefore needs the
 * same change on the other. Parsing is all or nothing, so a failed read discards what was
 * gathered.
 */
#include "platform/base/version_template.h"

#include "platform/base/resource_formats.h"
#include "platform/base/template_bytes.h"

namespace {

// A failed read is carried forward as an empty optional, so one test covers the language and the
// count. On false the table may be partly filled; the caller drops it.
bool ReadTable(TemplateReader& in, VersionStringTable& table) {
    auto language = in.Text();
    auto count = language ? in.U16() : std::nullopt;
    if (!count) {
        return false;
    }
    table.language = std::move(*language);
    for (WORD i = 0; i < *count; ++i) {
        auto key = in.Text();
        auto value = key ? in.Text() : std::nullopt;
        if (!value) {
            return false;
        }
        table.values.emplace_back(std::move(*key), std::move(*value));
    }
    return true;
}

bool ReadFixed(TemplateReader& in, VersionTemplate& version) {
    for (auto* parts : {&version.fileVersion, &version.productVersion}) {
        for (WORD& part : *parts) {
            auto value = in.U16();
            if (!value) {
                return false;
            }
            part = *value;
        }
    }
    // The order of this list is the stored order, not a matter of style; SerializeVersionTemplate
    // lists the same fields.
    for (DWORD* field : {&version.fileFlagsMask, &version.fileFlags, &version.fileOs,
                         &version.fileType, &version.fileSubtype}) {
        auto value = in.U32();
        if (!value) {
            return false;
        }
        *field = *value;
    }
    return true;
}

} // namespace

const std::string* VersionTemplate::Find(const std::string& key) const {
    for (const VersionStringTable& table : tables) {
        // With a repeated key the earlier pair wins. The pointer refers into this object, so
        // changing its tables can invalidate it.
        for (const auto& [name, value] : table.values) {
            if (name == key) {
                return &value;
            }
        }
    }
    return nullptr;
}

std::optional<VersionTemplate> ParseVersionTemplate(const void* data, std::size_t size) {
    if (data == nullptr) {
        return std::nullopt;
    }
    TemplateReader in(static_cast<const BYTE*>(data), size);
    VersionTemplate version;
    if (!in.Tag(kVersionLayoutTag) || !ReadFixed(in, version)) {
        return std::nullopt;
    }
    auto tables = in.U16();
    if (!tables) {
        return std::nullopt;
    }
    for (WORD i = 0; i < *tables; ++i) {
        VersionStringTable table;
        if (!ReadTable(in, table)) {
            return std::nullopt;
        }
        version.tables.push_back(std::move(table));
    }
    auto translations = in.U16();
    if (!translations) {
        return std::nullopt;
    }
    for (WORD i = 0; i < *translations; ++i) {
        // Declarators in one declaration are initialised left to right, so the language is read
        // before the code page.
        auto language = in.U16(), codePage = in.U16();
        if (!language || !codePage) {
            return std::nullopt;
        }
        version.translations.emplace_back(*language, *codePage);
    }
    // Leftover bytes mean the counts and the data disagree, so the whole template is rejected.
    if (!in.AtEnd()) {
        return std::nullopt;
    }
    return version;
}

std::vector<BYTE> SerializeVersionTemplate(const VersionTemplate& version) {
    TemplateWriter out;
    out.Tag(kVersionLayoutTag);
    for (WORD part : version.fileVersion) {
        out.U16(part);
    }
    for (WORD part : version.productVersion) {
        out.U16(part);
    }
    for (DWORD field : {version.fileFlagsMask, version.fileFlags, version.fileOs, version.fileType,
                        version.fileSubtype}) {
        out.U32(field);
    }
    out.U16(static_cast<WORD>(version.tables.size()));
    for (const VersionStringTable& table : version.tables) {
        out.Text(table.language);
        out.U16(static_cast<WORD>(table.values.size()));
        for (const auto& [key, value] : table.values) {
            out.Text(key);
            out.Text(value);
        }
    }
    out.U16(static_cast<WORD>(version.translations.size()));
    for (const auto& [language, codePage] : version.translations) {
        out.U16(language);
        out.U16(codePage);
    }
    return out.bytes();
}
