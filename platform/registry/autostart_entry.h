#pragma once

#include "platform/base/win_types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The Run key's values as XDG Desktop Entries in the autostart folder. A value's data is the
// program's path: it becomes the entry's Exec line, quoted so that spaces, quotes, '$', '`'
// and '\' in the path start the same program. Trailing zero bytes of the data are not part
// of the path; their count is kept in the entry so that reading gives back the data as it was
// written.

// The file name of a value, the same for every case of the name: letters in lower case, a
// space as '-', anything else but digits as _XX. ERROR_INVALID_NAME when it does not fit.
LONG AutostartFileName(std::string_view valueName, std::string& fileName);

// The entry for a value. ERROR_INVALID_DATA when the path holds a zero byte or a '%', or is
// not UTF-8: no entry of those starts the program in every session.
LONG FormatAutostartEntry(std::string_view valueName, const BYTE* data, std::size_t size,
                          std::string& entry);

// The data an entry stands for, or nothing when the entry is hidden (an entry with Hidden=true
// counts as deleted). An entry whose Exec line cannot be split gives the line itself.
std::optional<std::vector<BYTE>> ParseAutostartEntry(std::string_view entry);

// Exec quoting, exposed for tests that check it against a shell.
std::string QuoteExecArgument(std::string_view argument);
// Splits an Exec value (string escapes already undone) into arguments, undoing quoting and
// "%%"; false when the quoting is broken.
bool SplitExecLine(std::string_view exec, std::vector<std::string>& arguments);
