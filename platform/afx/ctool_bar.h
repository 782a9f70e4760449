#pragma once

// A row of command buttons, loaded from a toolbar resource (the commands, 0 for a separator,
// and the button size) and the bitmap of the same id (the images side by side, one button
// wide each). A button is its image plus a 7-pixel margin each way; a separator is 8 pixels
// wide. The bar's window is a toolbar control ("ToolbarWindow32") that holds the same buttons
// and the bar's image list, so that anyone holding only the window can ask it which image a
// command has (TB_GETBUTTONINFO, TB_GETIMAGELIST).

#include "platform/afx/control_bar.h"

#include <vector>

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar() = default;
    ~CToolBar() override;

    using CWnd::CreateEx;
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT id = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* parent, DWORD controlStyle = TBSTYLE_FLAT,
                  DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                  CRect borders = CRect(0, 0, 0, 0), UINT id = AFX_IDW_TOOLBAR);
    // FALSE when the toolbar resource or its bitmap is missing.
    BOOL LoadToolBar(UINT resourceId);
    BOOL LoadToolBar(LPCSTR resourceName);
    BOOL SetButtons(const UINT* ids, int count);
    void SetSizes(SIZE button, SIZE image);

    int GetCount() const { return static_cast<int>(m_items.size()); }
    UINT GetItemID(int index) const;
    UINT GetButtonStyle(int index) const;
    // The item's place in the bar's client area, laid out left to right.
    void GetItemRect(int index, LPRECT rect) const;
    CSize GetButtonSize() const { return m_buttonSize; }
    HBITMAP GetImages() const { return m_images; }
    // The button images, one per button, with the bitmap's light grey as transparent.
    HIMAGELIST GetImageList() const { return m_imageList; }

    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;

protected:
    void OnPaint() override;
    DECLARE_MESSAGE_MAP()

    // Hands the buttons and the image list to the toolbar control.
    void SyncControl();

private:
    static constexpr int kSeparatorWidth = 8;
    struct Item {
        UINT id;
        int image; // -1 for a separator
    };
    std::vector<Item> m_items;
    CSize m_buttonSize{23, 22};
    CSize m_imageSize{16, 15};
    HBITMAP m_images = nullptr;
    HIMAGELIST m_imageList = nullptr;
};
