#include "platform/registry/key_table.h"

#include <mutex>
#include <unordered_map>

namespace {

struct KeyTable {
    std::mutex lock;
    std::unordered_map<ULONG_PTR, OpenKey> keys;
    // Below the predefined root keys' values and aligned like a pointer, so a handle never
    // looks like a small integer or a root key.
    ULONG_PTR nextHandle = 0x10000;
};

KeyTable& Table() {
    static KeyTable table;
    return table;
}

} // namespace

HKEY AddOpenKey(OpenKey key) {
    KeyTable& table = Table();
    std::lock_guard guard(table.lock);
    ULONG_PTR handle = table.nextHandle;
    table.nextHandle += 8;
    table.keys.emplace(handle, std::move(key));
    return reinterpret_cast<HKEY>(handle);
}

std::optional<OpenKey> FindOpenKey(HKEY key) {
    KeyTable& table = Table();
    std::lock_guard guard(table.lock);
    auto found = table.keys.find(reinterpret_cast<ULONG_PTR>(key));
    if (found == table.keys.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool RemoveOpenKey(HKEY key) {
    KeyTable& table = Table();
    std::lock_guard guard(table.lock);
    return table.keys.erase(reinterpret_cast<ULONG_PTR>(key)) == 1;
}
