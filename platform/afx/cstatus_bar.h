#pragma once

// A bar of text panes, one per indicator id. A pane's text is the program's string of that id,
// or for the framework's standard indicators (caps, num, scroll lock...) the framework's own
// short text; ID_SEPARATOR makes a pane without a string that stretches over the room the
// others leave. The panes sit right-aligned, each as wide as its text in the bar's font.

#include "platform/afx/control_bar.h"

#include <vector>

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar() = default;

    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT id = AFX_IDW_STATUS_BAR);
    // FALSE (and the panes as they were) when an indicator has no text.
    BOOL SetIndicators(const UINT* ids, int count);

    int GetCount() const { return static_cast<int>(m_panes.size()); }
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    CString GetPaneText(int index) const;
    BOOL SetPaneText(int index, LPCSTR text, BOOL update = TRUE);
    // The pane's place in the bar's client area, as the bar's present width gives it.
    void GetItemRect(int index, LPRECT rect) const;

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;

protected:
    void OnPaint() override;
    DECLARE_MESSAGE_MAP()

private:
    struct Pane {
        UINT id;
        UINT style;
        int width; // of the text; the stretching pane's is what is left
        CString text;
    };
    int TextWidth(LPCSTR text) const;
    int TextHeight() const;

    std::vector<Pane> m_panes;
};

// The framework's own text of a standard indicator ("CAP", "NUM", "SCRL", ...); null for any
// other id.
LPCSTR AfxStandardIndicatorText(UINT id);
