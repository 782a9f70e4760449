#include "tools/rc/cpp_emitter.h"

#include <cstdio>
#include <sstream>

namespace {

std::string KeyExpression(const ResourceKey& key) {
    if (!key.isText) {
        return "MAKEINTRESOURCEA(" + std::to_string(key.id) + ")";
    }
    std::string out = "\"";
    for (unsigned char c : key.text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03o", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

void EmitBytes(std::ostringstream& out, const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) {
        out << "0"; // an array cannot be empty; the record's size stays 0
        return;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out << (i % 16 == 0 ? "\n    " : " ") << static_cast<unsigned>(bytes[i]) << ",";
    }
}

} // namespace

std::string EmitResourceSource(const std::vector<CompiledResource>& resources,
                               const std::string& scriptName) {
    std::ostringstream out;
    out << "// Generated from " << scriptName << " by veltrane_rc; do not edit.\n"
        << "#include \"platform/base/resource_table.h\"\n\nnamespace {\n\n";
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const CompiledResource& r = resources[i];
        out << "// type " << r.type.Describe() << ", name " << r.name.Describe() << ", line "
            << r.where.line << "\n"
            << "alignas(4) const BYTE kData" << i << "[] = {";
        EmitBytes(out, r.bytes);
        out << "\n};\n\n";
    }
    out << "const ResourceRecord kRecords[] = {\n";
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const CompiledResource& r = resources[i];
        out << "    {" << KeyExpression(r.type) << ", " << KeyExpression(r.name) << ", kData" << i
            << ", " << r.bytes.size() << "},\n";
    }
    if (resources.empty()) {
        out << "    {nullptr, nullptr, nullptr, 0},\n";
    }
    out << "};\nconst ResourceRegistrar kRegistrar(kRecords, " << resources.size() << ");\n\n"
        << "} // namespace\n";
    return out.str();
}
