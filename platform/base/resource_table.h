#pragma once

#include "platform/base/win_types.h"

#include <cstddef>

// The program's resources as compiled into it. Generated code describes its resources in a
// static array of records and registers the array from a static object before main runs;
// FindResourceA searches every registered array. Type and name follow the rules of
// FindResourceA (an integer id or text).
struct ResourceRecord {
    LPCSTR type;
    LPCSTR name;
    const BYTE* data;
    DWORD size;
};

// The records must stay alive for the rest of the process (they are static data).
void RegisterResources(const ResourceRecord* records, std::size_t count);

// Registers its array on construction: one of these, at namespace scope in the generated
// source, is all that source needs.
struct ResourceRegistrar {
    ResourceRegistrar(const ResourceRecord* records, std::size_t count) {
        RegisterResources(records, count);
    }
};
