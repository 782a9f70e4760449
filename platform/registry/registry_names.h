#pragma once

#include "platform/base/win_types.h"

#include <string>
#include <string_view>
#include <vector>

// Names of keys and values as the programs write them, and the file names that hold them.
//
// A key is a folder and a value a file in its key's folder. Value files start with '=' and
// key folders never do, so one name can be both a key and a value. Both forms escape '%' and
// bytes that make poor file names as %XX; a key name cannot hold '/', and ".", ".." and empty
// parts are refused outright rather than escaped, since they could only be attempts to leave
// the store.

// Splits a backslash-separated key path. Null or empty gives no parts. Returns ERROR_SUCCESS or
// ERROR_INVALID_NAME.
LONG SplitKeyPath(LPCSTR path, std::vector<std::string>& parts);

// ERROR_INVALID_NAME when the encoded name does not fit a file name.
LONG EncodeKeyName(std::string_view name, std::string& fileName);
LONG EncodeValueName(std::string_view name, std::string& fileName);

// The inverse of the encodings; false for a file name that is not of that kind (a temporary
// file, a key folder where a value is looked for).
bool DecodeKeyName(std::string_view fileName, std::string& name);
bool DecodeValueName(std::string_view fileName, std::string& name);

// Registry names are matched without regard to the case of ASCII letters.
bool NamesMatch(std::string_view left, std::string_view right);
