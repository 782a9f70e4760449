/*
 * Keeps a toolbar's buttons in m_items and mirrors them into a standard toolbar control.
 * LoadToolBar reads a button template and a bitmap strip, sets the sizes and passes the ids to
 * SetButtons, which numbers the images and calls SyncControl. Buttons may be set before the window
 * exists, since CreateEx syncs again once it does. Layout and painting work from m_items and the
 * stored sizes, not from the control. The bar owns both the bitmap and the image list.
 */
#include "platform/afx/ctool_bar.h"

#include "platform/afx/afx_resource_handle.h"
#include "platform/afx/cwindow_dc.h"
#include "platform/base/resource_templates.h"
#include "platform/gdi/image_list.h"
#include "platform/gdi/sys_colors.h"
#include "platform/picture/resource_images.h"
#include "platform/user/controls/control_api.h"
#include "platform/user/controls/toolbar_api.h"

namespace {

// The margin around a button's image, each way.
constexpr int kButtonMargin = 7;
// The room a gripper takes at the bar's leading edge.
constexpr int kGripperWidth = 6;
// Toolbar bitmaps are drawn on the classic button face, which stands for "no pixel".
constexpr COLORREF kToolbarMaskColour = RGB(192, 192, 192);

} // namespace

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
ON_WM_PAINT()
END_MESSAGE_MAP()

CToolBar::~CToolBar() {
    // Detached first so that the control is not left with a handle to a destroyed list.
    if (m_hWnd) {
        ::SendMessageA(m_hWnd, TB_SETIMAGELIST, 0, 0);
    }
    if (m_imageList) {
        ImageList_Destroy(m_imageList);
    }
    if (m_images) {
        DeleteObject(m_images);
    }
}

BOOL CToolBar::Create(CWnd* parent, DWORD style, UINT id) {
    return CreateEx(parent, 0, style, CRect(0, 0, 0, 0), id);
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD controlStyle, DWORD style, CRect borders, UINT id) {
    // Stored before the window is created, so that a layout during creation already finds the
    // borders.
    m_borders = borders;
    RegisterStandardControls();
    if (!CreateBar(parent, style, id, controlStyle, kToolbarClass)) {
        return FALSE;
    }
    // Hands over buttons that were set while there was no window.
    SyncControl();
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT resourceId) {
    return LoadToolBar(MAKEINTRESOURCEA(resourceId));
}

BOOL CToolBar::LoadToolBar(LPCSTR resourceName) {
    HINSTANCE module = AfxGetResourceHandle();
    // Template and bitmap go by the same resource name. Both must load before anything is
    // replaced, so a failure of either leaves the present buttons and images as they are.
    std::optional<ToolbarTemplate> toolbar = LoadToolbarTemplate(module, resourceName);
    if (!toolbar) {
        return FALSE;
    }
    HBITMAP images = LoadBitmapA(module, resourceName);
    if (!images) {
        return FALSE;
    }
    if (m_images) {
        DeleteObject(m_images);
    }
    m_images = images;
    SIZE image{toolbar->buttonWidth, toolbar->buttonHeight};
    HIMAGELIST list = ImageList_Create(image.cx, image.cy, ILC_COLOR32 | ILC_MASK, 0, 4);
    if (list) {
        // Splits the strip into images of the list's width and masks out the pixels of the button
        // face colour.
        ImageList_AddMasked(list, images, kToolbarMaskColour);
    }
    if (m_hWnd) {
        ::SendMessageA(m_hWnd, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
    }
    // The old list is destroyed only after the control has been given the new one.
    if (m_imageList) {
        ImageList_Destroy(m_imageList);
    }
    m_imageList = list;
    std::vector<UINT> ids(toolbar->commands.begin(), toolbar->commands.end());
    // A 16 by 15 image gives a button of 23 by 22.
    SetSizes(SIZE{image.cx + kButtonMargin, image.cy + kButtonMargin}, image);
    return SetButtons(ids.data(), static_cast<int>(ids.size()));
}

BOOL CToolBar::SetButtons(const UINT* ids, int count) {
    if (count < 0 || (count > 0 && !ids)) {
        return FALSE;
    }
    m_items.clear();
    int image = 0;
    for (int i = 0; i < count; ++i) {
        // Separators take no image from the strip: ids A, separator, B get images 0, -1 and 1. The
        // -1 is what later marks an item as a separator.
        bool separator = ids[i] == ID_SEPARATOR;
        m_items.push_back(Item{ids[i], separator ? -1 : image});
        image += separator ? 0 : 1;
    }
    SyncControl();
    if (m_hWnd) {
        Invalidate();
    }
    return TRUE;
}

void CToolBar::SyncControl() {
    if (!m_hWnd) {
        return;
    }
    // Adding appends, so without this a second sync would double the buttons. Deleting index 0
    // moves the rest down until none is left.
    while (::SendMessageA(m_hWnd, TB_BUTTONCOUNT, 0, 0) > 0) {
        ::SendMessageA(m_hWnd, TB_DELETEBUTTON, 0, 0);
    }
    // The control must be told the size of TBBUTTON before buttons are added, which fixes the
    // order of the messages below.
    std::vector<TBBUTTON> buttons;
    for (const Item& item : m_items) {
        bool separator = item.image < 0;
        // For a separator the first field holds its width in pixels instead of an image index.
        buttons.push_back(TBBUTTON{separator ? kSeparatorWidth : item.image,
                                   static_cast<int>(item.id), TBSTATE_ENABLED,
                                   separator ? TBSTYLE_SEP : TBSTYLE_BUTTON, 0, 0});
    }
    ::SendMessageA(m_hWnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    ::SendMessageA(m_hWnd, TB_ADDBUTTONSA, buttons.size(),
                   reinterpret_cast<LPARAM>(buttons.data()));
    ::SendMessageA(m_hWnd, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_imageList));
}

void CToolBar::SetSizes(SIZE button, SIZE image) {
    m_buttonSize = CSize(button.cx, button.cy);
    m_imageSize = CSize(image.cx, image.cy);
}

UINT CToolBar::GetItemID(int index) const {
    return index >= 0 && index < GetCount() ? m_items[static_cast<std::size_t>(index)].id : 0;
}

UINT CToolBar::GetButtonStyle(int index) const {
    if (index < 0 || index >= GetCount()) {
        return 0;
    }
    return m_items[static_cast<std::size_t>(index)].image < 0 ? TBBS_SEPARATOR : TBBS_BUTTON;
}

// Walks the items from the leading edge, adding up widths. With 23 by 22 buttons, no borders and a
// gripper, button 1 after button 0 lies at {29, 0, 52, 22}. An index out of range leaves the empty
// rectangle.
void CToolBar::GetItemRect(int index, LPRECT rect) const {
    if (!rect) {
        return;
    }
    int x = m_borders.left + ((m_dwStyle & CBRS_GRIPPER) ? kGripperWidth : 0);
    int top = m_borders.top;
    *rect = RECT{0, 0, 0, 0};
    for (int i = 0; i < GetCount(); ++i) {
        int width = GetButtonStyle(i) == TBBS_SEPARATOR ? kSeparatorWidth : m_buttonSize.cx;
        if (i == index) {
            *rect = RECT{x, top, x + width, top + m_buttonSize.cy};
            return;
        }
        x += width;
    }
}

CSize CToolBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
    // Adds up the same parts as GetItemRect, so the last item ends at this length less the right
    // border. Change the two together.
    int length =
        m_borders.left + m_borders.right + ((m_dwStyle & CBRS_GRIPPER) ? kGripperWidth : 0);
    for (int i = 0; i < GetCount(); ++i) {
        length += GetButtonStyle(i) == TBBS_SEPARATOR ? kSeparatorWidth : m_buttonSize.cx;
    }
    // A line above and below the buttons where the bar has its borders.
    int thickness = m_buttonSize.cy + m_borders.top + m_borders.bottom +
                    ((m_dwStyle & CBRS_BORDER_TOP) ? 1 : 0) +
                    ((m_dwStyle & CBRS_BORDER_BOTTOM) ? 1 : 0);
    if (horizontal) {
        return CSize(stretch ? 32767 : length, thickness);
    }
    return CSize(thickness, stretch ? 32767 : length);
}

void CToolBar::OnPaint() {
    // Needed even if nothing is drawn: it validates the update region, without which WM_PAINT
    // would keep coming.
    CPaintDC dc(this);
    if (!m_images) {
        return;
    }
    CDC images;
    if (!images.CreateCompatibleDC(&dc)) {
        return;
    }
    HGDIOBJ previous = images.SelectObject(reinterpret_cast<HGDIOBJ>(m_images));
    for (int i = 0; i < GetCount(); ++i) {
        const Item& item = m_items[static_cast<std::size_t>(i)];
        CRect place;
        GetItemRect(i, place);
        if (item.image < 0) {
            // A separator is a line one pixel wide that stops two pixels short of the top and
            // bottom.
            dc.FillSolidRect(place.CenterPoint().x - 1, place.top + 2, 1, place.Height() - 4,
                             GetSysColor(COLOR_BTNSHADOW));
            continue;
        }
        // Centres the image: (23 - 16) / 2 leaves 3 pixels on the left and 4 on the right.
        int x = place.left + (place.Width() - m_imageSize.cx) / 2;
        int y = place.top + (place.Height() - m_imageSize.cy) / 2;
        // The images lie side by side in the strip, so image 2 at width 16 starts at x 32.
        dc.BitBlt(x, y, m_imageSize.cx, m_imageSize.cy, &images, item.image * m_imageSize.cx, 0,
                  SRCCOPY);
    }
    // A bitmap cannot be deleted while it is selected into a DC, and LoadToolBar or the destructor
    // will delete this one.
    images.SelectObject(previous);
}
