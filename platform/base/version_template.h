#pragma once

#include "platform/base/win_types.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A version resource: the fixed numbers and the text fields, one table per language.
struct VersionStringTable {
    std::string language; // e.g. "041204b0": language and code page in hex
    std::vector<std::pair<std::string, std::string>> values;
};

struct VersionTemplate {
    std::array<WORD, 4> fileVersion{}; // most significant part first: 1, 0, 0, 1
    std::array<WORD, 4> productVersion{};
    DWORD fileFlagsMask = 0;
    DWORD fileFlags = 0;
    DWORD fileOs = 0;
    DWORD fileType = 0;
    DWORD fileSubtype = 0;
    std::vector<VersionStringTable> tables;
    std::vector<std::pair<WORD, WORD>> translations; // language, code page

    // The value of a text field of the first table that has it; nullptr when none has.
    const std::string* Find(const std::string& key) const;
};

std::optional<VersionTemplate> ParseVersionTemplate(const void* data, std::size_t size);
std::vector<BYTE> SerializeVersionTemplate(const VersionTemplate& version);
