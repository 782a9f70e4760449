#pragma once

#include "tools/rc/compile_error.h"

#include <cstdint>
#include <string>
#include <vector>

// A resource type or name: an integer id or a text name.
struct ResourceKey {
    bool isText = false;
    std::uint16_t id = 0;
    std::string text;

    static ResourceKey Id(std::uint16_t value) { return {false, value, {}}; }
    static ResourceKey Text(std::string value) { return {true, 0, std::move(value)}; }
    bool operator==(const ResourceKey&) const = default;
    std::string Describe() const { return isText ? "\"" + text + "\"" : std::to_string(id); }
};

struct CompiledResource {
    ResourceKey type;
    ResourceKey name;
    std::vector<std::uint8_t> bytes;
    SourcePosition where;
};

struct CompileResult {
    bool ok = false;
    std::string error; // "file:line: what is wrong" when not ok
    std::vector<CompiledResource> resources;
    std::vector<std::string> files; // every file read: the script, includes, resource files
};

// Compiles a resource script (see script_parser.h for what it may hold).
CompileResult CompileScript(const std::string& path, const std::vector<std::string>& includeDirs);
