#include "platform/user/foreign_windows.h"

#include "platform/base/handle_table.h"
#include "platform/user/z_order.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {

// Handles of foreign windows have a kind of their own among the layer's handles
// (handle_table.h), so no table of the layer hands out the same number.
struct ForeignTable {
    std::mutex lock;
    std::map<ForeignWindowId, HWND> handles;
    std::map<UINT_PTR, ForeignWindowId> ids;
    UINT_PTR next = HandleKindBase(HandleKind::ForeignWindow) + 0x10;
};

ForeignTable& Table() {
    static ForeignTable table;
    return table;
}

HWND HandleFor(ForeignWindowId id) {
    auto& table = Table();
    std::lock_guard guard(table.lock);
    auto found = table.handles.find(id);
    if (found != table.handles.end()) {
        return found->second;
    }
    UINT_PTR value = table.next;
    table.next += 4;
    HWND handle = reinterpret_cast<HWND>(value);
    table.handles.emplace(id, handle);
    table.ids.emplace(value, id);
    return handle;
}

} // namespace

std::optional<ForeignWindowId> ForeignIdOf(HWND window) {
    auto& table = Table();
    std::lock_guard guard(table.lock);
    auto found = table.ids.find(reinterpret_cast<UINT_PTR>(window));
    if (found == table.ids.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool IsLiveForeignWindow(HWND window) {
    std::optional<ForeignWindowId> id = ForeignIdOf(window);
    return id && Display().ForeignWindowExists(*id);
}

std::vector<HWND> DesktopOrder() {
    std::vector<HWND> local = TopLevelOrder();
    std::vector<ScreenWindow> screen = Display().ScreenStacking();
    if (screen.empty()) {
        return local;
    }
    // Our windows keep the layer's order (the screen may lag behind it) and take the places
    // the screen gives windows of ours; any the screen does not show yet go last.
    std::vector<HWND> merged;
    auto nextLocal = local.begin();
    for (const ScreenWindow& entry : screen) {
        if (entry.local == nullptr) {
            merged.push_back(HandleFor(entry.foreign));
        } else if (nextLocal != local.end() &&
                   std::find(local.begin(), local.end(), entry.local) != local.end()) {
            merged.push_back(*nextLocal++);
        }
    }
    merged.insert(merged.end(), nextLocal, local.end());
    return merged;
}
