#include "platform/shell/notify_icon.h"

#include "platform/base/error_codes.h"
#include "platform/base/last_error.h"
#include "platform/base/threads.h"
#include "platform/shell/icon_pixels.h"
#include "platform/shell/sni_tray_host.h"
#include "platform/shell/tray_tip.h"
#include "platform/user/display_driver.h"
#include "platform/user/window_api.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace {

constexpr std::size_t kMaxTip = 63;

struct IconEntry {
    std::mutex lock; // the state, for a display-hosted icon changed from several threads
    TrayIconState state;
    std::unique_ptr<CSniTrayHost> bus; // null: the display alone hosts it
    DWORD thread = 0;
    bool onDisplay = false; // the display has it now (a bus item no host shows goes there)
    bool ready = false;     // false while NIM_ADD is still placing it
};

using IconKey = std::pair<HWND, UINT>;

struct IconTable {
    std::mutex lock;
    std::map<IconKey, std::shared_ptr<IconEntry>> icons;
};

// Never destroyed: icons left at exit go with the process, and no host is called into while
// the rest of the program is being torn down.
IconTable& Table() {
    static auto* table = new IconTable;
    return *table;
}

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

TrayIconDesc DescOf(const TrayIconState& state) {
    return TrayIconDesc{state.owner, state.id, state.callbackMessage, state.picture, state.tip};
}

void Apply(const NOTIFYICONDATAA& data, TrayIconState& state) {
    if (data.uFlags & NIF_MESSAGE) {
        state.callbackMessage = data.uCallbackMessage;
    }
    if (data.uFlags & NIF_ICON) {
        state.picture = IconPixels(data.hIcon);
    }
    if (data.uFlags & NIF_TIP) {
        state.tip.assign(data.szTip, strnlen(data.szTip, kMaxTip));
    }
}

std::shared_ptr<IconEntry> Find(const IconKey& key) {
    IconTable& table = Table();
    std::lock_guard guard(table.lock);
    auto found = table.icons.find(key);
    return found == table.icons.end() || !found->second->ready ? nullptr : found->second;
}

void Forget(const IconKey& key) {
    IconTable& table = Table();
    std::lock_guard guard(table.lock);
    table.icons.erase(key);
}

// The icon is where it can be seen: with the session bus's watcher when a host shows its
// items (the desktop's panel may have no XEmbed tray at all), else on the display. A bus item
// moves between the two, from the owner's loop, whenever a host comes or goes.
bool Place(IconEntry& entry) {
    bool wanted = !entry.bus || !entry.bus->OnBus();
    if (wanted == entry.onDisplay) {
        return true;
    }
    const TrayIconState& state = entry.state;
    if (!wanted) {
        ForgetTrayTip(state.owner, state.id);
        Display().DeleteTrayIcon(state.owner, state.id);
        entry.onDisplay = false;
        return true;
    }
    if (!Display().AddTrayIcon(DescOf(state))) {
        return false;
    }
    SetTrayTip(state.owner, state.id, state.tip);
    entry.onDisplay = true;
    return true;
}

BOOL Add(const NOTIFYICONDATAA& data) {
    IconKey key{data.hWnd, data.uID};
    auto entry = std::make_shared<IconEntry>();
    {
        IconTable& table = Table();
        std::lock_guard guard(table.lock);
        if (!table.icons.emplace(key, entry).second) {
            return Fail(ERROR_INVALID_PARAMETER);
        }
    }
    entry->thread = GetCurrentThreadId();
    entry->state.owner = data.hWnd;
    entry->state.id = data.uID;
    Apply(data, entry->state);
    std::weak_ptr<IconEntry> weak = entry;
    auto bus = std::make_unique<CSniTrayHost>(entry->state, [weak] {
        if (std::shared_ptr<IconEntry> moved = weak.lock()) {
            Place(*moved);
        }
    });
    if (bus->Start()) {
        entry->bus = std::move(bus);
    }
    // A bus item stays even where the display cannot take the icon: a host may come later.
    if (!Place(*entry) && !entry->bus) {
        Forget(key);
        return Fail(ERROR_NOT_SUPPORTED);
    }
    IconTable& table = Table();
    std::lock_guard guard(table.lock);
    entry->ready = true;
    return TRUE;
}

BOOL Modify(const NOTIFYICONDATAA& data) {
    std::shared_ptr<IconEntry> entry = Find({data.hWnd, data.uID});
    if (!entry) {
        return Fail(ERROR_FILE_NOT_FOUND);
    }
    if (entry->bus && entry->thread != GetCurrentThreadId()) {
        return Fail(ERROR_INVALID_THREAD_ID);
    }
    std::lock_guard guard(entry->lock);
    Apply(data, entry->state);
    if (entry->bus) {
        entry->bus->Update(entry->state);
    }
    if (!entry->onDisplay) {
        return TRUE;
    }
    SetTrayTip(data.hWnd, data.uID, entry->state.tip);
    return Display().ModifyTrayIcon(DescOf(entry->state)) ? TRUE : Fail(ERROR_NOT_SUPPORTED);
}

BOOL Delete(const NOTIFYICONDATAA& data) {
    IconKey key{data.hWnd, data.uID};
    std::shared_ptr<IconEntry> entry = Find(key);
    if (!entry) {
        return Fail(ERROR_FILE_NOT_FOUND);
    }
    if (entry->bus && entry->thread != GetCurrentThreadId()) {
        return Fail(ERROR_INVALID_THREAD_ID);
    }
    Forget(key);
    if (entry->onDisplay) {
        ForgetTrayTip(data.hWnd, data.uID);
        Display().DeleteTrayIcon(data.hWnd, data.uID);
    }
    return TRUE;
}

} // namespace

BOOL Shell_NotifyIconA(DWORD message, NOTIFYICONDATAA* data) {
    if (data == nullptr ||
        (data->cbSize != NOTIFYICONDATAA_V1_SIZE && data->cbSize != sizeof(NOTIFYICONDATAA))) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    switch (message) {
    case NIM_ADD:
        if (!IsWindow(data->hWnd)) {
            return Fail(ERROR_INVALID_WINDOW_HANDLE);
        }
        return Add(*data);
    case NIM_MODIFY:
        return Modify(*data);
    case NIM_DELETE:
        return Delete(*data);
    default:
        return Fail(ERROR_INVALID_PARAMETER);
    }
}
