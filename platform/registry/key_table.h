#pragma once

#include "platform/base/win_types.h"

#include <optional>
#include <string>
#include <vector>

// What an open key handle stands for. The folder is fixed when the key is opened, so a key
// stays where it was found even if the environment changes afterwards.
struct OpenKey {
    enum class Store { Files, Autostart };
    Store store = Store::Files;
    std::string hive;               // the root key's folder name, "HKEY_LOCAL_MACHINE"...
    std::vector<std::string> parts; // key names from the hive down, with their kept case
    std::string directory;          // the key's folder, or the autostart folder
    DWORD access = 0;
};

// The process-wide table of open keys (handle_table.h): a stale handle is refused rather than
// reaching another key, and no handle equals a predefined root key. Adding gives null when the
// table is full.
HKEY AddOpenKey(OpenKey key);
std::optional<OpenKey> FindOpenKey(HKEY key);
bool RemoveOpenKey(HKEY key);
