// libdbus defines TRUE and FALSE as macros, which the layer has as constants.
#include "platform/shell/sni/status_notifier_item.h"
#undef TRUE
#undef FALSE

#include "platform/base/module_path.h"
#include "platform/base/threads.h"
#include "platform/menu/popup_intercept.h"
#include "platform/shell/icon_pixels.h"
#include "platform/shell/menu_entries.h"
#include "platform/shell/sni_tray_host.h"
#include "platform/user/input_state.h"
#include "platform/user/message_api.h"
#include "platform/user/probe_scope.h"
#include "platform/user/thread_watch.h"
#include "platform/user/window_api.h"
#include "platform/user/window_styles.h"

#include <mutex>

namespace {

constexpr const char* kHelperClass = "VeltraneTrayBusHost";
// Posted to the helper window: the host asked for the icon's context menu.
constexpr UINT kContextMenuMessage = WM_USER + 1;
// Posted to the helper window after a command of the exported menu, which may change it.
constexpr UINT kRefreshMenuMessage = WM_USER + 2;
constexpr UINT_PTR kRetryTimer = 1;

bool RegisterHelperClass(WNDPROC procedure) {
    static std::once_flag once;
    static bool registered = false;
    std::call_once(once, [&] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.lpszClassName = kHelperClass;
        registered = RegisterClassA(&windowClass) != 0;
    });
    return registered;
}

// The program's name as hosts list it: its executable's base name.
std::string ProgramName() {
    char path[4096] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string name(path, length);
    std::size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
        name.erase(0, slash + 1);
    }
    return name.empty() ? "veltrane" : name;
}

std::vector<SniPixmap> PixmapsOf(const Surface& picture) {
    std::vector<SniPixmap> pixmaps;
    for (const Surface& size : IconPixelSizes(picture)) {
        pixmaps.push_back(
            SniPixmap{size.Width(), size.Height(),
                      std::vector<std::uint32_t>(
                          size.Data(),
                          size.Data() + static_cast<std::size_t>(size.Width() * size.Height()))});
    }
    return pixmaps;
}

// While the owner answers a right click, the popups it tracks on this thread are exported;
// `take` keeps them off the screen as well. The interceptor before is put back at the end.
class CPopupExport {
public:
    CPopupExport(CStatusNotifierItem& item, HWND& commandTarget, bool& seen, bool take) {
        m_previous =
            SetPopupInterceptor([&item, &commandTarget, &seen, take](HMENU menu, UINT, HWND owner) {
                item.SetMenu(MenuEntriesOf(menu, owner));
                commandTarget = owner;
                seen = true;
                return take;
            });
    }
    ~CPopupExport() { SetPopupInterceptor(std::move(m_previous)); }
    CPopupExport(const CPopupExport&) = delete;
    CPopupExport& operator=(const CPopupExport&) = delete;

private:
    PopupInterceptor m_previous;
};

} // namespace

CSniTrayHost::CSniTrayHost(TrayIconState state, std::function<void()> onPlacement)
    : m_state(std::move(state)), m_onPlacement(std::move(onPlacement)) {}

CSniTrayHost::~CSniTrayHost() {
    if (m_watch != 0) {
        RemoveThreadWatch(m_watch);
    }
    m_item.reset();
    if (m_helper != nullptr) {
        DestroyWindow(m_helper);
    }
}

bool CSniTrayHost::Start() {
    if (GetWindowThreadProcessId(m_state.owner, nullptr) != GetCurrentThreadId() ||
        !RegisterHelperClass(&CSniTrayHost::HelperProc)) {
        return false;
    }
    SniItemData data;
    data.id = ProgramName();
    data.title = m_state.tip.empty() ? data.id : m_state.tip;
    data.toolTipTitle = m_state.tip;
    data.icons = PixmapsOf(m_state.picture);
    SniCallbacks callbacks;
    callbacks.activate = [this](int, int) {
        Post({TrayMouseMessage::Move, TrayMouseMessage::LeftDown, TrayMouseMessage::LeftUp,
              TrayMouseMessage::LeftDoubleClick, TrayMouseMessage::LeftUp});
    };
    callbacks.secondaryActivate = [this](int, int) {
        Post({TrayMouseMessage::Move, TrayMouseMessage::MiddleDown, TrayMouseMessage::MiddleUp});
    };
    // The owner's answer may be a modal popup, which must not run inside the bus's dispatch:
    // the helper window takes it from the queue, with the point the host asked for.
    callbacks.contextMenu = [this](int x, int y) {
        PostMessageA(m_helper, kContextMenuMessage, static_cast<WPARAM>(x), static_cast<LPARAM>(y));
    };
    callbacks.menuAboutToShow = [this] { LearnMenu(); };
    callbacks.menuCommand = [this](unsigned int command) {
        HWND target = IsWindow(m_commandTarget) ? m_commandTarget : m_state.owner;
        PostMessageA(target, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0), 0);
        PostMessageA(m_helper, kRefreshMenuMessage, 0, 0);
    };
    m_item = std::make_unique<CStatusNotifierItem>(std::move(data), std::move(callbacks));
    m_helper = CreateWindowExA(0, kHelperClass, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                               nullptr);
    if (m_helper == nullptr) {
        m_item.reset();
        return false;
    }
    SetWindowLongPtrA(m_helper, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Hosts read the menu when the item registers, so it is whole before then; without a
    // watcher nobody reads it, and the owner is left alone.
    m_item->SetRegisteringCallback([this] {
        m_hasMenu = LearnMenu();
        m_item->SetMenuAdvertised(m_hasMenu);
    });
    if (!m_item->Start()) {
        m_item.reset();
        return false;
    }
    m_item->WaitUntilSettled(kSettleMs);
    m_item->SetShownCallback([this] {
        if (m_onPlacement) {
            m_onPlacement();
        }
    });
    m_watch = AddThreadWatch(
        m_item->PollFd(), [this] { return m_item->PollEvents(); }, [this] { Dispatch(); });
    ArmRetry();
    // The owner usually adds its icon while it sets itself up, and its menu's checks and
    // states change as it finishes: the menu is learnt again once its loop runs.
    PostMessageA(m_helper, kRefreshMenuMessage, 0, 0);
    return m_watch != 0;
}

bool CSniTrayHost::OnBus() const {
    return m_item && m_item->IsShown();
}

// A right click nobody sees: the popup the owner tracks in answer is exported, not shown.
bool CSniTrayHost::LearnMenu() {
    CProbeScope probe;
    m_popupSeen = false;
    RightClick(false);
    return m_popupSeen;
}

void CSniTrayHost::Dispatch() {
    m_item->Dispatch();
    // A lost bus leaves nothing to watch; the icon is gone with the panel's bus.
    if (m_item->PollFd() < 0 && m_watch != 0) {
        RemoveThreadWatch(m_watch);
        m_watch = 0;
    }
    ArmRetry();
}

void CSniTrayHost::ArmRetry() {
    int due = m_item ? m_item->NextTimeoutMs() : -1;
    if (due >= 0) {
        SetTimer(m_helper, kRetryTimer, static_cast<UINT>(due > 0 ? due : 1), nullptr);
    } else {
        KillTimer(m_helper, kRetryTimer);
    }
}

void CSniTrayHost::Update(const TrayIconState& state) {
    bool newTip = state.tip != m_state.tip;
    bool newPicture =
        state.picture.Width() != m_state.picture.Width() ||
        state.picture.Height() != m_state.picture.Height() ||
        !std::equal(state.picture.Data(),
                    state.picture.Data() +
                        static_cast<std::size_t>(state.picture.Width() * state.picture.Height()),
                    m_state.picture.Data());
    m_state = state;
    if (!m_item) {
        return;
    }
    if (newTip) {
        m_item->SetTitle(m_state.tip);
        m_item->SetToolTip(m_state.tip, "");
    }
    if (newPicture) {
        m_item->SetIcons(PixmapsOf(m_state.picture));
    }
}

void CSniTrayHost::Post(const std::vector<TrayMouseMessage>& messages) const {
    if (m_state.callbackMessage == 0) {
        return;
    }
    for (TrayMouseMessage message : messages) {
        PostMessageA(m_state.owner, m_state.callbackMessage, m_state.id,
                     static_cast<LPARAM>(MouseMessageOf(message)));
    }
}

void CSniTrayHost::Send(const std::vector<TrayMouseMessage>& messages) const {
    if (m_state.callbackMessage == 0) {
        return;
    }
    for (TrayMouseMessage message : messages) {
        SendMessageA(m_state.owner, m_state.callbackMessage, m_state.id,
                     static_cast<LPARAM>(MouseMessageOf(message)));
    }
}

void CSniTrayHost::RightClick(bool showPopup) {
    CPopupExport exporting(*m_item, m_commandTarget, m_popupSeen, !showPopup);
    Send({TrayMouseMessage::Move, TrayMouseMessage::RightDown, TrayMouseMessage::RightUp});
}

LRESULT CSniTrayHost::HelperProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* host = reinterpret_cast<CSniTrayHost*>(GetWindowLongPtrA(window, GWL_USERDATA));
    if (message == kContextMenuMessage && host != nullptr && host->m_item) {
        // The right click happens where the host says: a program that opens its popup at
        // GetCursorPos opens it there, as a click on a docked icon does.
        SetCursorPosition(POINT{static_cast<LONG>(static_cast<int>(wParam)),
                                static_cast<LONG>(static_cast<int>(lParam))});
        host->RightClick(true);
        return 0;
    }
    if (message == kRefreshMenuMessage && host != nullptr && host->m_item && host->m_hasMenu) {
        host->LearnMenu();
        return 0;
    }
    if (message == WM_TIMER && wParam == kRetryTimer && host != nullptr && host->m_item) {
        host->Dispatch();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
