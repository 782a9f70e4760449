/*
 * Reads dialogs and strings from a module's resources and connects real menus to the
 * command-update pass. For a menu, ItemIds lists the commands by position and SinkFor supplies the
 * object that writes the results back to those same positions. The two load functions change their
 * output only once the resource has been read successfully.
 */
#include "platform/afx/afx_resource_loaders.h"

#include "platform/base/dialog_template.h"
#include "platform/base/resource.h"
#include "platform/base/resource_formats.h"
#include "platform/menu/menu_api.h"
#include "platform/user/dialogs/dialog_from_template.h"

#include <vector>

namespace {

// A textual name is returned as a pointer into `name`, which must outlive its use.
LPCSTR ResourceName(const TemplateName& name) {
    return name.kind == TemplateName::Kind::Id ? MAKEINTRESOURCEA(name.id) : name.text.c_str();
}

// The update pass writes to one popup at a time, on the thread that owns the menu.
class MenuItemSink : public CCmdUI::Sink {
public:
    HMENU m_menu = nullptr;

    void Enable(UINT index, BOOL on) override {
        ::EnableMenuItem(m_menu, index, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    }
    void SetCheck(UINT index, int check) override {
        ::CheckMenuItem(m_menu, index, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    }
    void SetText(UINT index, LPCSTR text) override {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING;
        // The structure takes a non-const pointer, so the text is passed as a local copy; null
        // becomes an empty text.
        std::string copy = text ? text : "";
        info.dwTypeData = copy.data();
        info.cch = static_cast<UINT>(copy.size());
        ::SetMenuItemInfoA(m_menu, index, TRUE, &info);
    }
};

class MenuPopupItems : public AfxPopupItems {
public:
    std::vector<UINT> ItemIds(HMENU popup) override {
        // For an invalid menu the count is -1, so the loop does not run and the list is empty.
        const int count = ::GetMenuItemCount(popup);
        std::vector<UINT> ids;
        for (int position = 0; position < count; ++position) {
            // Sub-popups answer -1: the pass leaves them alone.
            UINT id = ::GetMenuItemID(popup, position);
            // The 0 keeps the item's place in the list, so that later indexes still match menu
            // positions.
            ids.push_back(id == static_cast<UINT>(-1) ? 0 : id);
        }
        return ids;
    }
    CCmdUI::Sink& SinkFor(HMENU popup) override {
        // Each thread reuses a single sink, so a returned reference points at another menu after
        // the next call on that thread.
        thread_local MenuItemSink sink;
        sink.m_menu = popup;
        return sink;
    }
};

} // namespace

bool AfxLoadDialogResource(HINSTANCE module, UINT id, DialogDesc& out) {
    // Ids are 16-bit; a larger one would be cut by the cast below and could find a different
    // dialog.
    if (id == 0 || id > 0xFFFF) {
        return false;
    }
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(static_cast<WORD>(id)), RT_DIALOG);
    if (!found) {
        return false;
    }
    const void* bytes = ::LockResource(::LoadResource(module, found));
    std::optional<DialogTemplate> dialog =
        bytes ? ParseDialogTemplate(bytes, ::SizeofResource(module, found)) : std::nullopt;
    if (!dialog) {
        return false;
    }
    out = DialogDescFromTemplate(*dialog);
    if (dialog->menu.kind != TemplateName::Kind::None) {
        // Loaded last, when no failure return can follow and leave the menu without an owner.
        out.menu = ::LoadMenuA(module, ResourceName(dialog->menu));
    }
    return true;
}

bool AfxLoadStringResource(HINSTANCE module, UINT id, std::string& out) {
    // The longest string a table entry holds, in UTF-8 at its widest.
    std::vector<char> buffer(4 * 4097);
    int length = ::LoadStringA(module, id, buffer.data(), static_cast<int>(buffer.size()));
    // A length of 0 counts as failure, so an empty string is reported like a missing one.
    if (length <= 0) {
        return false;
    }
    out.assign(buffer.data(), static_cast<std::size_t>(length));
    return true;
}

AfxPopupItems& AfxMenuPopupItems() {
    static MenuPopupItems items;
    return items;
}
