#pragma once

#include "platform/base/win_types.h"

#include <string>

// The only code of the program that touches the registry. Each call opens the key it needs,
// does one thing and closes the key again; on failure it leaves the registry's result code
// as the thread's last error and returns false. Nothing is shown to the user here.

// True when the key exists afterwards, created now or before, with every missing key above it.
// A key that exists already is only looked at, never opened for writing.
bool CreateRegistryKey(HKEY root, const char* subKey);
// Reads at most 260 bytes; a longer value fails. The text is set only on success, to the
// bytes up to the first zero byte or to the end of the value.
bool ReadRegistryString(HKEY root, const char* subKey, const char* valueName, std::string& text);
// Writes the text with its terminating zero into an existing key; the key is not created. A
// value that already holds exactly these bytes is left alone and counts as written.
bool WriteRegistryString(HKEY root, const char* subKey, const char* valueName,
                         const std::string& text);
bool DeleteRegistryValue(HKEY root, const char* subKey, const char* valueName);

// One line on stderr beside a failure the user is shown: the message, where the key or value
// lives on disk and why it failed (the registry code left as last error).
void ExplainRegistryFailure(const char* message, HKEY root, const char* subKey,
                            const char* valueName, DWORD code);
const char* DescribeRegistryCode(DWORD code);
