/*
 * Forwards menu operations to the menu API and settles who destroys the handle. An object gets its
 * menu through Attach, whether created, loaded or passed in, and its destructor destroys it;
 * wrappers made by FromHandle are marked temporary and their destructor leaves the menu alone.
 * Those wrappers sit in one table shared by the whole process, guarded by a lock, until
 * DeleteTempMap empties it.
 */
#include "platform/afx/cmenu.h"

#include "platform/afx/afx_resource_handle.h"
#include "platform/afx/cwnd.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

// Wrappers for handles nobody attached, owned here until DeleteTempMap.
struct TemporaryMenus {
    std::mutex lock;
    std::map<HMENU, std::unique_ptr<CMenu>> menus;
};

TemporaryMenus& Temporaries() {
    static TemporaryMenus temporaries;
    return temporaries;
}

} // namespace

CMenu::~CMenu() {
    if (!m_temporary) {
        DestroyMenu();
    }
}

CMenu* CMenu::FromHandle(HMENU menu) {
    if (!menu) {
        return nullptr;
    }
    TemporaryMenus& temporaries = Temporaries();
    std::lock_guard<std::mutex> guard(temporaries.lock);
    // Indexing adds an empty slot for a handle not seen before, so the same handle gives the same
    // wrapper until DeleteTempMap. Objects that own their menu are not in this table: asking for
    // their handle gives a separate temporary.
    std::unique_ptr<CMenu>& wrapper = temporaries.menus[menu];
    if (!wrapper) {
        wrapper = std::make_unique<CMenu>();
        wrapper->m_hMenu = menu;
        wrapper->m_temporary = true;
    }
    return wrapper.get();
}

void CMenu::DeleteTempMap() {
    // Declared before the guard so that it is destroyed after it: the swap happens under the lock,
    // and the wrappers are freed once the lock is released.
    std::map<HMENU, std::unique_ptr<CMenu>> doomed;
    TemporaryMenus& temporaries = Temporaries();
    std::lock_guard<std::mutex> guard(temporaries.lock);
    doomed.swap(temporaries.menus);
}

BOOL CMenu::Attach(HMENU menu) {
    if (!menu || m_hMenu) {
        return FALSE;
    }
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::CreateMenu() {
    return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu() {
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(UINT id) {
    return LoadMenu(MAKEINTRESOURCEA(static_cast<WORD>(id)));
}

BOOL CMenu::LoadMenu(LPCSTR name) {
    // Checked before loading, since Attach would refuse the loaded menu and nobody would then own
    // it.
    if (m_hMenu) {
        return FALSE;
    }
    return Attach(::LoadMenuA(AfxGetResourceHandle(), name));
}

BOOL CMenu::DestroyMenu() {
    // Detaching first leaves the object empty, so the destructor finds nothing to destroy after an
    // explicit call.
    HMENU menu = Detach();
    return menu && ::DestroyMenu(menu);
}

CMenu* CMenu::GetSubMenu(int position) const {
    return FromHandle(::GetSubMenu(m_hMenu, position));
}

UINT CMenu::GetMenuItemID(int position) const {
    return ::GetMenuItemID(m_hMenu, position);
}

UINT CMenu::GetMenuItemCount() const {
    // The API's failure value of -1 becomes 4294967295 here, so test for it before using the count
    // as a loop bound.
    return static_cast<UINT>(::GetMenuItemCount(m_hMenu));
}

BOOL CMenu::SetDefaultItem(UINT item, BOOL byPosition) {
    return ::SetMenuDefaultItem(m_hMenu, item, static_cast<UINT>(byPosition));
}

UINT CMenu::GetDefaultItem(UINT flags, BOOL byPosition) const {
    return ::GetMenuDefaultItem(m_hMenu, static_cast<UINT>(byPosition), flags);
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, LPCSTR item) {
    return ::AppendMenuA(m_hMenu, flags, idOrPopup, item);
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR item) {
    return ::InsertMenuA(m_hMenu, position, flags, idOrPopup, item);
}

BOOL CMenu::RemoveMenu(UINT position, UINT flags) {
    // Takes the item out but leaves its popup menu alive, whereas DeleteMenu destroys the popup
    // with the item.
    return ::RemoveMenu(m_hMenu, position, flags);
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags) {
    return ::DeleteMenu(m_hMenu, position, flags);
}

UINT CMenu::CheckMenuItem(UINT item, UINT check) {
    return static_cast<UINT>(::CheckMenuItem(m_hMenu, item, check));
}

UINT CMenu::EnableMenuItem(UINT item, UINT enable) {
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, item, enable));
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const {
    return ::GetMenuState(m_hMenu, item, flags);
}

int CMenu::GetMenuString(UINT item, LPSTR buffer, int size, UINT flags) const {
    return ::GetMenuStringA(m_hMenu, item, buffer, size, flags);
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}
