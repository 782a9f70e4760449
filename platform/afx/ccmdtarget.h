#pragma once

// Objects that take commands: they look a command up in their message map (OnCmdMsg), and
// answer command-update requests through a CCmdUI.

#include "platform/afx/cobject.h"
#include "platform/afx/message_map.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // Runs the handler of command `id` with notification `code` (CN_COMMAND for a plain
    // command, CN_UPDATE_COMMAND_UI with a CCmdUI in `extra`); FALSE when there is none.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo);

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

protected:
    // The first entry in this class's map or a base's that `match` accepts.
    const AFX_MSGMAP_ENTRY* FindEntry(bool (*match)(const AFX_MSGMAP_ENTRY&, const AfxCall&),
                                      const AfxCall& call) const;
};

// What a command-update handler sets for one user-interface item (a menu item here). The
// item is reached through the sink its owner installed, so that the pass works for any kind
// of item; menus give theirs when they exist.
class CCmdUI {
public:
    struct Sink {
        virtual ~Sink() = default;
        virtual void Enable(UINT index, BOOL on) = 0;
        virtual void SetCheck(UINT index, int check) = 0;
        virtual void SetText(UINT index, LPCSTR text) = 0;
    };

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    HMENU m_hMenu = nullptr;
    Sink* m_pSink = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(BOOL on = TRUE) { SetCheck(on ? 1 : 0); }
    virtual void SetText(LPCSTR text);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks the target for the update of this item; when no handler exists and
    // `disableIfNoHandler`, the item is disabled unless the target handles the command itself.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};

// The update pass over the items of a popup about to open: one CCmdUI per item, through the
// sink, with the item ids given in order (0 for separators, which are skipped).
void AfxUpdatePopupCommands(CCmdTarget* target, HMENU popup, const UINT* ids, UINT count,
                            CCmdUI::Sink& sink, BOOL disableIfNoHandler);
