/*
 * Finds the image for a menu command by asking a frame's toolbars. MenuToolbarSource picks the
 * control bars, and FindToolbarImage queries those that are toolbar windows until one gives an
 * image.
 */
#include "xplook/menu_toolbar_images.h"

#include "platform/afx/cframe_wnd.h"
#include "platform/user/controls/toolbar_api.h"

#include <strings.h>

namespace {

CFrameWnd* AsFrame(CWnd* window) {
    return window != nullptr && window->IsKindOf(RUNTIME_CLASS(CFrameWnd))
               ? static_cast<CFrameWnd*>(window)
               : nullptr;
}

CFrameWnd* ParentFrameOf(CWnd* window) {
    // The walk starts at the parent, so a frame passed in is not its own answer.
    for (CWnd* parent = window->GetParent(); parent != nullptr; parent = parent->GetParent()) {
        if (CFrameWnd* frame = AsFrame(parent)) {
            return frame;
        }
    }
    return nullptr;
}

bool IsToolbarWindow(HWND window) {
    char name[64] = {};
    ::GetClassNameA(window, name, sizeof name);
    // Case is ignored because window class names are not case-sensitive.
    return strcasecmp(name, kToolbarClass) == 0;
}

} // namespace

std::vector<CControlBar*> MenuToolbarSource(CWnd* owner) {
    if (owner == nullptr) {
        return {};
    }
    if (CFrameWnd* frame = AsFrame(owner)) {
        std::vector<CControlBar*> bars = frame->GetControlBars();
        if (!bars.empty()) {
            return bars;
        }
    }
    // The layer has no MDI frames, so the parent frame is never an MDI child to look past.
    CFrameWnd* parent = ParentFrameOf(owner);
    return parent != nullptr ? parent->GetControlBars() : std::vector<CControlBar*>{};
}

std::optional<MenuImageRef> FindToolbarImage(const std::vector<CControlBar*>& bars, UINT command) {
    for (CControlBar* bar : bars) {
        if (bar == nullptr || bar->m_hWnd == nullptr || !IsToolbarWindow(bar->m_hWnd)) {
            continue;
        }
        TBBUTTONINFOA info{};
        info.cbSize = kToolbarButtonInfoSize32;
        info.dwMask = TBIF_IMAGE | TBIF_COMMAND;
        LRESULT found =
            ::SendMessageA(bar->m_hWnd, TB_GETBUTTONINFO, command, reinterpret_cast<LPARAM>(&info));
        // A toolbar answers -1 for a command it does not have. The id test also rejects a reply
        // that left the structure zeroed when the command is not 0, and image -1 is
        // I_IMAGECALLBACK, which names no fixed image.
        if (found == -1 || info.idCommand != static_cast<int>(command) || info.iImage == -1) {
            continue;
        }
        auto list =
            reinterpret_cast<HIMAGELIST>(::SendMessageA(bar->m_hWnd, TB_GETIMAGELIST, 0, 0));
        return MenuImageRef{list, info.iImage};
    }
    return std::nullopt;
}
