#include "platform/registry/key_table.h"

#include "platform/base/handle_table.h"

namespace {

// A key's fields never change after it is opened, so a lookup hands out a copy.
HandleTable<HKEY, const OpenKey>& Table() {
    static HandleTable<HKEY, const OpenKey> table(HandleKind::RegistryKey);
    return table;
}

} // namespace

HKEY AddOpenKey(OpenKey key) {
    return Table().Insert(std::make_shared<const OpenKey>(std::move(key)));
}

std::optional<OpenKey> FindOpenKey(HKEY key) {
    std::shared_ptr<const OpenKey> found = Table().Find(key);
    if (!found) {
        return std::nullopt;
    }
    return *found;
}

bool RemoveOpenKey(HKEY key) {
    return Table().Remove(key) != nullptr;
}
