/*
 * Keeps the loaded accelerator tables of the process and hands out handles to them. Loading parses
 * a resource into a new table and registers it; copying and destroying look the handle up in that
 * same registry, under its one lock, so an unknown handle is reported as an error and is not
 * dereferenced.
 */
#include "platform/base/accelerators.h"

#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/base/resource.h"
#include "platform/base/resource_formats.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct AcceleratorTable {
    std::vector<ACCEL> entries;
};

struct AcceleratorTables {
    std::mutex lock;
    std::map<HACCEL, std::unique_ptr<AcceleratorTable>> live;
};

AcceleratorTables& Tables() {
    static AcceleratorTables tables;
    return tables;
}

} // namespace

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) {
    HRSRC found = FindResourceA(instance, name, RT_ACCELERATOR);
    if (found == nullptr) {
        return nullptr;
    }
    auto entries = ParseAcceleratorTable(LockResource(LoadResource(instance, found)),
                                         SizeofResource(instance, found));
    if (!entries) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    auto table = std::make_unique<AcceleratorTable>(AcceleratorTable{std::move(*entries)});
    // The handle is the table's own address, taken before the move below leaves the pointer null.
    // The map owns the table from then on, until DestroyAcceleratorTable erases it.
    auto handle = reinterpret_cast<HACCEL>(table.get());
    auto& tables = Tables();
    std::lock_guard guard(tables.lock);
    tables.live.emplace(handle, std::move(table));
    return handle;
}

int CopyAcceleratorTableA(HACCEL table, ACCEL* entries, int count) {
    auto& tables = Tables();
    std::lock_guard guard(tables.lock);
    auto found = tables.live.find(table);
    if (found == tables.live.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    const std::vector<ACCEL>& all = found->second->entries;
    // Without a buffer the call only asks for the size, and count is ignored.
    if (entries == nullptr) {
        return static_cast<int>(all.size());
    }
    // With 5 entries, a count of 3 copies 3, 9 copies 5, and -1 copies none.
    const int copied = std::clamp(count, 0, static_cast<int>(all.size()));
    std::copy_n(all.begin(), copied, entries);
    return copied;
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    auto& tables = Tables();
    std::lock_guard guard(tables.lock);
    // Erasing also frees the table, so destroying the same handle again finds nothing and fails.
    if (tables.live.erase(table) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
