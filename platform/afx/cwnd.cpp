#include "platform/afx/cwnd.h"

#include "platform/afx/afx_resource_loaders.h"
#include "platform/afx/afx_wnd_class.h"
#include "platform/afx/cwnd_creation.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// The process's window objects by handle. Temporary wrappers are owned here until
// DeleteTempMap; permanent ones belong to whoever attached them.
struct HandleMap {
    std::mutex lock;
    std::map<HWND, CWnd*> permanent;
    std::map<HWND, std::unique_ptr<CWnd>> temporary;
};

HandleMap& Handles() {
    static HandleMap map;
    return map;
}

// The message the thread's innermost WindowProc call handles (GetCurrentMessage). Per-thread
// state of the class library, kept here rather than in platform/user's UiThreadState: the
// layer below has its own last message (GetMessageTime), and this one is the class library's.
thread_local MSG t_currentMessage{};
std::atomic<AfxPopupItems*> g_popupItems{nullptr};

bool IsColourRequest(UINT message) {
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

// Keeps the thread's current message for the length of one WindowProc call.
class CurrentMessageScope {
public:
    CurrentMessageScope(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
        : m_saved(t_currentMessage) {
        t_currentMessage = MSG{window, message, wParam, lParam, 0, POINT{0, 0}};
    }
    ~CurrentMessageScope() { t_currentMessage = m_saved; }
    CurrentMessageScope(const CurrentMessageScope&) = delete;
    CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;

private:
    MSG m_saved;
};

bool MatchesMessage(const AFX_MSGMAP_ENTRY& entry, const AfxCall& call) {
    switch (entry.kind) {
    case AfxEntryKind::Message:
    case AfxEntryKind::Reflect:
        return entry.message == call.message &&
               (entry.message != WM_REFLECT_BASE + WM_COMMAND ||
                entry.code == static_cast<int>(HIWORD(static_cast<DWORD>(call.wParam))));
    case AfxEntryKind::Registered:
        return entry.registered && *entry.registered == call.message && call.message != 0;
    default:
        return false;
    }
}

} // namespace

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

const MSG* AfxGetCurrentMessage() {
    return &t_currentMessage;
}

void AfxSetPopupItems(AfxPopupItems* items) {
    g_popupItems.store(items);
}

AfxPopupItems* AfxGetPopupItems() {
    AfxPopupItems* items = g_popupItems.load();
    return items ? items : &AfxMenuPopupItems();
}

CWnd::~CWnd() {
    if (m_hWnd && !m_temporary) {
        // An object going away before its window: the window keeps running, unhooked.
        if (m_pfnSuper) {
            UnsubclassWindow();
        } else {
            Detach();
        }
    }
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
    HandleMap& map = Handles();
    std::lock_guard<std::mutex> guard(map.lock);
    auto found = map.permanent.find(window);
    return found == map.permanent.end() ? nullptr : found->second;
}

CWnd* CWnd::FromHandle(HWND window) {
    if (!window) {
        return nullptr;
    }
    if (CWnd* permanent = FromHandlePermanent(window)) {
        return permanent;
    }
    HandleMap& map = Handles();
    std::lock_guard<std::mutex> guard(map.lock);
    std::unique_ptr<CWnd>& temporary = map.temporary[window];
    if (!temporary) {
        temporary = std::make_unique<CWnd>();
        temporary->m_hWnd = window;
        temporary->m_temporary = true;
    }
    return temporary.get();
}

void CWnd::DeleteTempMap() {
    HandleMap& map = Handles();
    std::map<HWND, std::unique_ptr<CWnd>> doomed;
    {
        std::lock_guard<std::mutex> guard(map.lock);
        doomed.swap(map.temporary);
    }
}

BOOL CWnd::Attach(HWND window) {
    if (!window || m_hWnd) {
        return FALSE;
    }
    HandleMap& map = Handles();
    std::lock_guard<std::mutex> guard(map.lock);
    if (map.permanent.count(window)) {
        return FALSE;
    }
    map.permanent[window] = this;
    map.temporary.erase(window);
    m_hWnd = window;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND window = m_hWnd;
    if (window) {
        HandleMap& map = Handles();
        std::lock_guard<std::mutex> guard(map.lock);
        auto found = map.permanent.find(window);
        if (found != map.permanent.end() && found->second == this) {
            map.permanent.erase(found);
        }
    }
    m_hWnd = nullptr;
    return window;
}

BOOL CWnd::SubclassWindow(HWND window) {
    if (!Attach(window)) {
        return FALSE;
    }
    PreSubclassWindow();
    auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    if (previous != &AfxWndProc) {
        m_pfnSuper = previous;
    }
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    HWND control = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
    return control ? SubclassWindow(control) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    if (m_hWnd && m_pfnSuper) {
        SetWindowLongPtrA(m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    }
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA& create) {
    if (!create.lpszClass) {
        // A window of no particular class: a plain one that double-clicks reach.
        create.lpszClass = AfxRegisterWndClass(CS_DBLCLKS);
    }
    return create.lpszClass != nullptr;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, LPVOID param) {
    CREATESTRUCTA create{};
    create.dwExStyle = exStyle;
    create.lpszClass = className;
    create.lpszName = windowName;
    create.style = static_cast<LONG>(style);
    create.x = x;
    create.y = y;
    create.cx = width;
    create.cy = height;
    create.hwndParent = parent;
    create.hMenu = menuOrId;
    create.lpCreateParams = param;
    if (!PreCreateWindow(create)) {
        PostNcDestroy();
        return FALSE;
    }
    RegisterStandardControls();
    // The window shows only once it is ours, so that its first paint comes through the map.
    DWORD visible = static_cast<DWORD>(create.style) & WS_VISIBLE;
    HWND window = nullptr;
    bool taken = false;
    {
        AfxCreationScope scope(this);
        window = CreateWindowExA(create.dwExStyle, create.lpszClass, create.lpszName,
                                 static_cast<DWORD>(create.style) & ~WS_VISIBLE, create.x, create.y,
                                 create.cx, create.cy, create.hwndParent, create.hMenu, nullptr,
                                 create.lpCreateParams);
        taken = scope.Taken();
    }
    if (!window) {
        // A window refused during creation took its object's ending with it (an object that
        // deletes itself with its window is gone now); one that never came to be ends the
        // object the same way here.
        if (!taken) {
            PostNcDestroy();
        }
        return FALSE;
    }
    if (FromHandlePermanent(window) != this && !SubclassWindow(window)) {
        return FALSE;
    }
    if (visible) {
        ::ShowWindow(window, SW_SHOWNA);
    }
    return TRUE;
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, LPVOID param) {
    return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::DestroyWindow() {
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) {
        result = DefWindowProc(message, wParam, lParam);
    }
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper) {
        return CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    }
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    const MSG* current = AfxGetCurrentMessage();
    return DefWindowProc(current->message, current->wParam, current->lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            *result = 0;
            return TRUE;
        }
        return FALSE;
    }
    AfxCall call{message, wParam, lParam, 0, nullptr, 0};
    if (IsColourRequest(message)) {
        // Every kind of colour request reaches the one handler, which tells them apart.
        call.message = WM_CTLCOLOR;
        call.id = message - WM_CTLCOLORMSGBOX;
    }
    const AFX_MSGMAP_ENTRY* entry = FindEntry(MatchesMessage, call);
    if (!entry) {
        return FALSE;
    }
    entry->handler(this, call);
    *result = call.result;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(static_cast<DWORD>(wParam));
    int code = HIWORD(static_cast<DWORD>(wParam));
    auto control = reinterpret_cast<HWND>(lParam);
    if (control) {
        LRESULT ignored = 0;
        if (ReflectLastMsg(control, &ignored)) {
            return TRUE; // the control handled its own notification
        }
    }
    // Notifications of controls carry their code; menu and accelerator commands count as
    // plain commands.
    return OnCmdMsg(id, control ? code : CN_COMMAND, nullptr, nullptr);
}

BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result) {
    CWnd* target = FromHandlePermanent(child);
    if (!target) {
        return FALSE;
    }
    const MSG* current = AfxGetCurrentMessage();
    return target->OnChildNotify(current->message, current->wParam, current->lParam, result);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    AfxCall call{WM_REFLECT_BASE + message, wParam, lParam, 0, nullptr, 0};
    if (IsColourRequest(message)) {
        call.message = WM_REFLECT_BASE + WM_CTLCOLOR;
        call.id = message - WM_CTLCOLORMSGBOX;
    }
    const AFX_MSGMAP_ENTRY* entry = FindEntry(MatchesMessage, call);
    if (!entry) {
        return FALSE;
    }
    entry->handler(this, call);
    // A reflected colour request that gives no brush leaves the request to the parent's
    // default handling.
    if (IsColourRequest(message) && call.result == 0) {
        return FALSE;
    }
    *result = call.result;
    return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* control, UINT) {
    LRESULT result = 0;
    if (control && ReflectLastMsg(control->m_hWnd, &result)) {
        return reinterpret_cast<HBRUSH>(result);
    }
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT item) {
    LRESULT result = 0;
    if (item && ReflectLastMsg(item->hwndItem, &result)) {
        return;
    }
    Default();
}

// The system menu gets the pass too: code that works on a popup after the pass (the XP-look
// conversion) sees every popup in the same state, whoever's it is.
void CWnd::OnInitMenuPopup(HMENU popup, UINT, BOOL) {
    AfxPopupItems* items = AfxGetPopupItems();
    if (items) {
        std::vector<UINT> ids = items->ItemIds(popup);
        AfxUpdatePopupCommands(this, popup, ids.data(), static_cast<UINT>(ids.size()),
                               items->SinkFor(popup), FALSE);
    }
    Default();
}

void CWnd::OnNcDestroyed() {
    CWnd* self = this;
    m_pfnSuper = nullptr;
    Detach();
    self->PostNcDestroy();
}

LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* object = CWnd::FromHandlePermanent(window);
    if (!object) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    CurrentMessageScope scope(window, message, wParam, lParam);
    LRESULT result = object->WindowProc(message, wParam, lParam);
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(window) == object) {
        object->OnNcDestroyed();
    }
    return result;
}
