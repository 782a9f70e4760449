/*
 * Finds the handler for a command by walking message maps and runs the update pass that sets the
 * state of menu items. AfxUpdatePopupCommands takes the items in turn, DoUpdate asks the target
 * through OnCmdMsg, and the handler answers through the CCmdUI, which forwards to the sink.
 * Commands and update requests share this one path and differ only in the notification code.
 */
#include "platform/afx/ccmdtarget.h"

const CRuntimeClass CCmdTarget::classCCmdTarget = {
    "CCmdTarget", static_cast<int>(sizeof(CCmdTarget)), nullptr, RUNTIME_CLASS(CObject)};

const CRuntimeClass* CCmdTarget::GetRuntimeClass() const {
    return RUNTIME_CLASS(CCmdTarget);
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{AfxEntryKind::End, 0, 0, 0, 0, nullptr, nullptr}};
    // The null base ends the search here, at the root of the map chain.
    static const AFX_MSGMAP messageMap = {nullptr, &entries[0]};
    return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

// The walk starts at the object's most derived map, so a derived class's entry wins over a base's
// entry for the same command.
const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntry(bool (*match)(const AFX_MSGMAP_ENTRY&,
                                                            const AfxCall&),
                                              const AfxCall& call) const {
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->kind != AfxEntryKind::End;
             ++entry) {
            if (match(*entry, call)) {
                return entry;
            }
        }
    }
    return nullptr;
}

namespace {

// OnCmdMsg packs the notification code into wParam, and widening through INT_PTR keeps a negative
// code intact both ways. An entry covers the ids from id to lastId, both included.
bool MatchesCommand(const AFX_MSGMAP_ENTRY& entry, const AfxCall& call) {
    int code = static_cast<int>(static_cast<INT_PTR>(call.wParam));
    AfxEntryKind wanted =
        code == CN_UPDATE_COMMAND_UI ? AfxEntryKind::UpdateUI : AfxEntryKind::Command;
    return entry.kind == wanted && entry.code == code && call.id >= entry.id &&
           call.id <= entry.lastId;
}

} // namespace

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    AfxCall call{WM_COMMAND, static_cast<WPARAM>(static_cast<INT_PTR>(code)), 0, id, extra, 0};
    const AFX_MSGMAP_ENTRY* entry = FindEntry(MatchesCommand, call);
    if (!entry) {
        return FALSE;
    }
    if (handlerInfo) {
        // Only asked whether a handler exists.
        return TRUE;
    }
    return entry->handler(this, call);
}

void CCmdUI::Enable(BOOL on) {
    if (m_pSink) {
        m_pSink->Enable(m_nIndex, on);
    }
    // Set even without a sink, since DoUpdate needs to know that the handler made a decision.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check) {
    if (m_pSink) {
        m_pSink->SetCheck(m_nIndex, check);
    }
}

void CCmdUI::SetText(LPCSTR text) {
    if (m_pSink) {
        m_pSink->SetText(m_nIndex, text);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
    if (m_nID == 0 || !target) {
        return TRUE;
    }
    // The pass reuses one CCmdUI, so the mark left by the previous item has to be cleared.
    m_bEnableChanged = FALSE;
    BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    // A handler may return FALSE after calling Enable; its choice is then kept.
    if (!handled && disableIfNoHandler && !m_bEnableChanged) {
        // No update handler: the item is usable exactly when the command has a handler.
        char probe = 0;
        // Only the probe's address counts: a non-null pointer makes OnCmdMsg report whether a
        // handler exists without running the command.
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, nullptr, &probe));
    }
    return handled;
}

void AfxUpdatePopupCommands(CCmdTarget* target, HMENU popup, const UINT* ids, UINT count,
                            CCmdUI::Sink& sink, BOOL disableIfNoHandler) {
    CCmdUI state;
    state.m_hMenu = popup;
    state.m_pSink = &sink;
    state.m_nIndexMax = count;
    for (UINT index = 0; index < count; ++index) {
        if (ids[index] == 0) {
            continue;
        }
        // The index counts skipped entries too: ids 101, 0, 102 are updated at positions 0 and 2.
        state.m_nIndex = index;
        state.m_nID = ids[index];
        state.DoUpdate(target, disableIfNoHandler);
    }
}
