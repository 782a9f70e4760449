// Frames with their bars and pane, made for real on the headless display and never shown.
// The resources are tarvello's: menu, accelerators, toolbar, bitmap, icon and title string 128.
#include "platform/afx/cframe_wnd.h"
#include "platform/afx/control_bars.h"
#include "platform/afx/cwinapp.h"
#include "platform/afx/cwindow_dc.h"
#include "platform/base/accelerators.h"
#include "platform/gdi/image_list.h"
#include "platform/menu/menu_api.h"
#include "platform/picture/resource_images.h"
#include "platform/user/controls/toolbar_api.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr UINT kFrameId = 128;
constexpr UINT kAbout = 57664;
constexpr UINT kCopy = 57634;
constexpr UINT kPaste = 57637;

// A pane that records what reaches it.
class CPane : public CWnd {
public:
    // Tells whether the creation message reached the pane's own message map.
    int m_creates = 0;
    int m_copies = 0;
    BOOL PreCreateWindow(CREATESTRUCTA& create) override {
        // The base class goes first, since it may fill in the structure; the class name and edge
        // set below then have the last word.
        if (!CWnd::PreCreateWindow(create)) {
            return FALSE;
        }
        create.dwExStyle |= WS_EX_CLIENTEDGE;
        // The pane is created with a null class name, so its window class is supplied here. No
        // brush is given, and the class has no background of its own.
        create.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW));
        return TRUE;
    }

protected:
    int OnCreate(CREATESTRUCTA* create) override {
        ++m_creates;
        return CWnd::OnCreate(create);
    }
    void OnCopy() { ++m_copies; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPane, CWnd)
ON_WM_CREATE()
ON_COMMAND(kCopy, OnCopy)
END_MESSAGE_MAP()

// The frame the way a program builds one: pane, toolbar and status bar in OnCreate, a step
// that fails on request, commands offered to the pane first.
class CTestFrame : public CFrameWnd {
public:
    // failAt 0 lets creation succeed, while 1 to 4 pick the step of OnCreate that fails. The flag
    // behind deleted must outlive the frame, because the destructor writes to it.
    explicit CTestFrame(int failAt = 0, bool* deleted = nullptr)
        : m_failAt(failAt), m_deleted(deleted) {}
    ~CTestFrame() override {
        // The frame deletes itself with its window, so a caller cannot ask the object afterwards;
        // this flag is how a test learns of it.
        if (m_deleted) {
            *m_deleted = true;
        }
    }

    CStatusBar m_statusBar;
    CToolBar m_toolBar;
    CPane m_pane;
    int m_pastes = 0;
    // Set at the start of OnCreate, which shows that the wrapper already had its handle during the
    // creation message.
    HWND m_createdWindow = nullptr;

    BOOL PreCreateWindow(CREATESTRUCTA& create) override {
        if (!CFrameWnd::PreCreateWindow(create)) {
            return FALSE;
        }
        // Removed after the base call, so an edge added there goes as well. The pane has its own
        // edge.
        create.dwExStyle &= ~WS_EX_CLIENTEDGE;
        create.lpszClass = AfxRegisterWndClass(0);
        return TRUE;
    }
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override {
        // The pane gets the first chance at every command and update request. What it declines
        // goes to the base class, which tries the frame's map and then the application.
        if (m_pane.OnCmdMsg(id, code, extra, handlerInfo)) {
            return TRUE;
        }
        return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
    }

protected:
    // Returning -1 from any step makes the window creation fail, and LoadFrame with it. The order
    // matters: the frame's own set-up, the pane, the bars, and docking last, once the toolbar
    // exists.
    int OnCreate(CREATESTRUCTA* create) override {
        m_createdWindow = m_hWnd;
        // The base call is evaluated first, so failure 1 strikes after the frame's own set-up has
        // been done.
        if (CFrameWnd::OnCreate(create) == -1 || m_failAt == 1) {
            return -1;
        }
        // The empty rectangle is only a placeholder, as the layout sizes the pane later. The id
        // AFX_IDW_PANE_FIRST marks it as the window that takes the space the bars leave.
        if (!m_pane.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0),
                           this, AFX_IDW_PANE_FIRST) ||
            m_failAt == 2) {
            return -1;
        }
        // There is no toolbar resource 999, so failure 3 comes from LoadToolBar with the toolbar
        // window already made.
        UINT toolbarId = m_failAt == 3 ? 999 : kFrameId;
        if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT,
                                WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS |
                                    CBRS_FLYBY | CBRS_SIZE_DYNAMIC) ||
            !m_toolBar.LoadToolBar(toolbarId)) {
            return -1;
        }
        static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                          ID_INDICATOR_SCRL};
        // 4242 has no indicator text, and SetIndicators refuses it; this is failure 4.
        static const UINT unknown[] = {ID_SEPARATOR, 4242};
        bool badPanes = m_failAt == 4;
        if (!m_statusBar.Create(this) ||
            !m_statusBar.SetIndicators(badPanes ? unknown : indicators, badPanes ? 2 : 4)) {
            return -1;
        }
        // Both sides have to agree before docking: the toolbar says where it may go, the frame
        // which sides it offers.
        m_toolBar.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_toolBar);
        return 0;
    }
    void OnPaste() { ++m_pastes; }
    DECLARE_MESSAGE_MAP()

private:
    int m_failAt;
    bool* m_deleted;
};

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(kPaste, OnPaste)
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("Frames") {}
    int m_abouts = 0;

protected:
    void OnAbout() { ++m_abouts; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
ON_COMMAND(kAbout, OnAbout)
END_MESSAGE_MAP()

class FrameTest : public testing::Test {
protected:
    void TearDown() override {
        // Checks the handle rather than the pointer, since a test may have destroyed the frame and
        // m_frame would then point to a deleted object. After a failed Load it is still null.
        if (m_frame && IsWindow(m_frameWindow)) {
            m_frame->DestroyWindow(); // the frame deletes itself
        }
    }
    // Loads a frame as a program does: hidden, overlapped, its title from the string.
    CTestFrame* Load(int failAt = 0, bool* deleted = nullptr) {
        // Allocated with new and never deleted here, because the frame deletes itself along with
        // its window.
        auto* frame = new CTestFrame(failAt, deleted);
        // On failure the frame has already deleted itself, so it must be neither deleted nor read
        // again; the caller gets null.
        if (!frame->LoadFrame(kFrameId, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr)) {
            return nullptr;
        }
        m_frame = frame;
        m_frameWindow = frame->m_hWnd;
        return frame;
    }

    // Exists before any frame is loaded and is destroyed after TearDown has removed the frame.
    CTestApp m_app;
    CTestFrame* m_frame = nullptr;
    HWND m_frameWindow = nullptr;
};

CRect ChildRect(const CWnd& parent, const CWnd& child) {
    CRect rect;
    child.GetWindowRect(rect);
    // The window rectangle comes in screen coordinates and is moved into the parent's client area,
    // where the layout places its children.
    parent.ScreenToClient(rect);
    return rect;
}

TEST_F(FrameTest, LoadFrameMakesAHiddenFrameWithItsResourcesAndChildren) {
    CTestFrame* frame = Load();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(IsWindowVisible(frame->m_hWnd));
    char title[16] = {};
    GetWindowTextA(frame->m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "1");
    EXPECT_EQ(frame->GetExStyle() & WS_EX_CLIENTEDGE, 0u);
    EXPECT_TRUE(frame->GetStyle() & FWS_ADDTOTITLE);

    HMENU menu = GetMenu(frame->m_hWnd);
    ASSERT_NE(menu, nullptr);
    // The frame remembers the menu it was loaded with as its default.
    EXPECT_EQ(menu, frame->m_hMenuDefault);
    EXPECT_EQ(GetMenuItemCount(menu), 4);
    // With no destination the call copies nothing and returns the number of entries.
    EXPECT_EQ(CopyAcceleratorTableA(frame->m_hAccelTable, nullptr, 0), 10);

    // The pane went through the map from its first message, with its own class and edge.
    EXPECT_EQ(frame->m_pane.m_creates, 1);
    EXPECT_EQ(frame->m_createdWindow, frame->m_hWnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(frame->m_pane.m_hWnd), &frame->m_pane);
    EXPECT_TRUE(frame->m_pane.GetExStyle() & WS_EX_CLIENTEDGE);
    for (CWnd* child : {static_cast<CWnd*>(&frame->m_pane), static_cast<CWnd*>(&frame->m_toolBar),
                        static_cast<CWnd*>(&frame->m_statusBar)}) {
        EXPECT_EQ(::GetParent(child->m_hWnd), frame->m_hWnd);
        EXPECT_TRUE(child->GetStyle() & WS_VISIBLE); // shown within a frame that is not
        EXPECT_FALSE(IsWindowVisible(child->m_hWnd));
    }
    // The bars were created without an id and took their standard ones, by which the frame tells
    // them apart.
    EXPECT_EQ(frame->m_toolBar.GetDlgCtrlID(), static_cast<int>(AFX_IDW_TOOLBAR));
    EXPECT_EQ(frame->m_statusBar.GetDlgCtrlID(), static_cast<int>(AFX_IDW_STATUS_BAR));
    EXPECT_EQ(frame->m_pane.GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
}

TEST_F(FrameTest, BarsSitAlongTheirSidesAndThePaneFillsTheRest) {
    CTestFrame* frame = Load();
    ASSERT_NE(frame, nullptr);
    CRect client;
    frame->GetClientRect(client);
    // Guards the comparisons below: a client area without height could satisfy them with an empty
    // pane.
    ASSERT_GT(client.Height(), 100);
    CRect toolbar = ChildRect(*frame, frame->m_toolBar);
    CRect status = ChildRect(*frame, frame->m_statusBar);
    CRect pane = ChildRect(*frame, frame->m_pane);
    EXPECT_EQ(toolbar, CRect(0, 0, client.right, 23)); // 16 x 15 images in 23 x 22 buttons
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_EQ(status.Width(), client.Width());
    EXPECT_GT(status.Height(), 12);
    // The pane starts where the toolbar ends and stops where the status bar begins, so there is
    // neither a gap nor an overlap.
    EXPECT_EQ(pane, CRect(0, toolbar.bottom, client.right, status.top));
    EXPECT_EQ(frame->m_toolBar.GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_TOP);
    // The docking sides allowed in OnCreate are kept by the frame; the toolbar itself sits at the
    // top.
    EXPECT_EQ(frame->GetDockStyle(), CBRS_ALIGN_ANY);

    // A new size lays the frame out again.
    frame->MoveWindow(0, 0, 500, 300);
    // Read again, because the earlier rectangle describes the old size.
    frame->GetClientRect(client);
    EXPECT_EQ(ChildRect(*frame, frame->m_toolBar).Width(), client.Width());
    EXPECT_EQ(ChildRect(*frame, frame->m_statusBar).bottom, client.bottom);
    EXPECT_EQ(ChildRect(*frame, frame->m_pane).bottom, ChildRect(*frame, frame->m_statusBar).top);
}

TEST_F(FrameTest, ToolbarHoldsFiveButtonsAndTwoSeparatorsFromResource128) {
    CTestFrame* frame = Load();
    ASSERT_NE(frame, nullptr);
    CToolBar& toolbar = frame->m_toolBar;
    // Zero stands for a separator. The order is that of the toolbar resource, and the positions
    // count separators as well.
    const std::vector<UINT> ids{57635, kCopy, kPaste, 0, 57607, 0, kAbout};
    ASSERT_EQ(toolbar.GetCount(), static_cast<int>(ids.size()));
    int buttons = 0;
    // -1 means no item has been seen yet. The first item's left edge is not checked, since the
    // gripper sits before it.
    int right = -1;
    for (int i = 0; i < toolbar.GetCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(toolbar.GetItemID(i), ids[static_cast<std::size_t>(i)]);
        bool separator = ids[static_cast<std::size_t>(i)] == 0;
        EXPECT_EQ(toolbar.GetButtonStyle(i), separator ? TBBS_SEPARATOR : TBBS_BUTTON);
        buttons += separator ? 0 : 1;
        CRect item;
        toolbar.GetItemRect(i, item);
        EXPECT_EQ(item.Width(), separator ? 8 : 23);
        EXPECT_EQ(item.Height(), 22);
        if (right >= 0) {
            EXPECT_EQ(item.left, right); // side by side, after the gripper
        }
        right = item.right;
    }
    EXPECT_EQ(buttons, 5);
    EXPECT_NE(toolbar.GetImages(), nullptr);
    EXPECT_TRUE(toolbar.GetStyle() & TBSTYLE_FLAT);
    EXPECT_EQ(toolbar.GetBarStyle() & (CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY),
              CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY);
    // The bar's own bits are not the window's.
    EXPECT_EQ(toolbar.GetStyle() & CBRS_GRIPPER, 0u);
    // A failed load leaves the existing seven items, five buttons and two separators, as they
    // were.
    EXPECT_FALSE(toolbar.LoadToolBar(999));
    EXPECT_EQ(toolbar.GetCount(), 7);
}

// Code that holds only the bar's window asks the toolbar control for a command's image, with
// the record in its 32-bit size or in its size here.
TEST_F(FrameTest, ToolbarControlAnswersButtonInfoAndImageListForItsCommands) {
    CTestFrame* frame = Load();
    ASSERT_NE(frame, nullptr);
    HWND bar = frame->m_toolBar.m_hWnd;
    char className[32] = {};
    GetClassNameA(bar, className, sizeof className);
    EXPECT_STREQ(className, kToolbarClass);
    HIMAGELIST images = reinterpret_cast<HIMAGELIST>(SendMessageA(bar, TB_GETIMAGELIST, 0, 0));
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images, frame->m_toolBar.GetImageList());
    // Separators have no image, so seven items need just five.
    EXPECT_EQ(ImageList_GetImageCount(images), 5);
    // key is a command id, or a position when the mask has TBIF_BYINDEX. index is the expected
    // return value, the item's position, or -1 when the request is refused.
    struct Case {
        const char* name;
        UINT size;
        DWORD mask;
        WPARAM key;
        LRESULT index;
        int command;
        int image;
    };
    // Position and image number drift apart at the separators: About is item 6, after separators
    // at 3 and 5, and so uses image 4.
    const Case cases[] = {
        {"first button, 32-bit record", kToolbarButtonInfoSize32, TBIF_IMAGE | TBIF_COMMAND, 57635,
         0, 57635, 0},
        {"copy, 32-bit record", kToolbarButtonInfoSize32, TBIF_IMAGE | TBIF_COMMAND, kCopy, 1,
         kCopy, 1},
        {"about after two separators", kToolbarButtonInfoSize32, TBIF_IMAGE | TBIF_COMMAND, kAbout,
         6, kAbout, 4},
        {"paste, record of this build", sizeof(TBBUTTONINFOA), TBIF_IMAGE | TBIF_COMMAND, kPaste, 2,
         kPaste, 2},
        {"a separator by index has no image", kToolbarButtonInfoSize32,
         TBIF_IMAGE | TBIF_COMMAND | TBIF_BYINDEX, 3, 3, 0, -1},
        {"unknown command", kToolbarButtonInfoSize32, TBIF_IMAGE | TBIF_COMMAND, 4242, -1, 77, 77},
        {"record of an unknown size", 20, TBIF_IMAGE | TBIF_COMMAND, kCopy, -1, 77, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBBUTTONINFOA info{};
        // The control tells the layout of the record from this size; a size it does not know is
        // refused.
        info.cbSize = c.size;
        info.dwMask = c.mask;
        // 77 is filled in beforehand to show that a refused request leaves the record untouched.
        info.idCommand = 77;
        info.iImage = 77;
        EXPECT_EQ(SendMessageA(bar, TB_GETBUTTONINFO, c.key, reinterpret_cast<LPARAM>(&info)),
                  c.index);
        EXPECT_EQ(info.idCommand, c.command);
        EXPECT_EQ(info.iImage, c.image);
    }
}

TEST_F(FrameTest, StatusBarPanesTakeTheIndicatorTextsAndThePlainPaneStretches) {
    CTestFrame* frame = Load();
    ASSERT_NE(frame, nullptr);
    CStatusBar& status = frame->m_statusBar;
    ASSERT_EQ(status.GetCount(), 4);
    const UINT ids[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
    CRect previous;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The starting values differ from the expected results, so a call that fills in nothing is
        // noticed.
        UINT id = 99;
        UINT style = 99;
        int width = -1;
        status.GetPaneInfo(i, id, style, width);
        EXPECT_EQ(id, ids[i]);
        EXPECT_EQ(status.CommandToIndex(ids[i]), i);
        // Pane 0 alone stretches; the others keep the width of their text.
        EXPECT_EQ((style & SBPS_STRETCH) != 0, i == 0);
        CRect place;
        status.GetItemRect(i, place);
        EXPECT_FALSE(place.IsRectEmpty());
        if (i > 0) {
            EXPECT_GT(width, 0);
            // Since edges are whole pixels, this means that left is at or beyond the previous
            // right edge.
            EXPECT_GT(place.left, previous.right - 1); // left to right, not overlapping
        }
        previous = place;
    }
    // Each indicator pane is as wide as its text in the bar's font (the GUI font).
    UINT id = 0;
    UINT style = 0;
    int numWidth = 0;
    int scrollWidth = 0;
    status.GetPaneInfo(2, id, style, numWidth);
    status.GetPaneInfo(3, id, style, scrollWidth);
    {
        // The block releases the context before the checks go on. A fresh context holds the system
        // font, so the bar's font has to be selected for the widths to agree.
        CClientDC dc(&status);
        HGDIOBJ previousFont = dc.SelectObject(::GetStockObject(DEFAULT_GUI_FONT));
        EXPECT_EQ(numWidth, dc.GetTextExtent("NUM").cx);
        EXPECT_EQ(scrollWidth, dc.GetTextExtent("SCRL").cx);
        dc.SelectObject(previousFont);
    }
    CRect client;
    status.GetClientRect(client);
    // previous is now the last pane: ending at the client edge shows that the stretching pane took
    // up all the spare width.
    EXPECT_EQ(previous.right, client.right);

    EXPECT_STREQ(status.GetPaneText(0), "Ready"); // the idle string 57345
    EXPECT_STREQ(status.GetPaneText(1), "");      // caps lock is not known to be on
    EXPECT_TRUE(status.SetPaneText(1, "CAP"));
    EXPECT_STREQ(status.GetPaneText(1), "CAP");
    // The four panes have indexes 0 to 3, so 4 is refused.
    EXPECT_FALSE(status.SetPaneText(4, "none"));
    EXPECT_STREQ(AfxStandardIndicatorText(ID_INDICATOR_CAPS), "CAP");
    // The same unknown id that makes SetIndicators fail in failure 4.
    EXPECT_EQ(AfxStandardIndicatorText(4242), nullptr);
}

TEST_F(FrameTest, CommandsGoToThePaneFirstThenTheFrameThenTheApplication) {
    CTestFrame* frame = Load();
    ASSERT_NE(frame, nullptr);
    // A zero high word and a zero lParam make these look like menu commands.
    frame->SendMessage(WM_COMMAND, kCopy, 0);
    frame->SendMessage(WM_COMMAND, kPaste, 0);
    frame->SendMessage(WM_COMMAND, kAbout, 0);
    EXPECT_EQ(frame->m_pane.m_copies, 1);
    EXPECT_EQ(frame->m_pastes, 1);
    EXPECT_EQ(m_app.m_abouts, 1);
    // Asked only whether someone handles it, nobody runs it.
    char probe = 0;
    // A non-null last argument turns the call into a question. About is found in the application's
    // map at the end of the route, while 57607 has a toolbar button but no handler.
    EXPECT_TRUE(frame->OnCmdMsg(kAbout, CN_COMMAND, nullptr, &probe));
    EXPECT_FALSE(frame->OnCmdMsg(57607, CN_COMMAND, nullptr, &probe));
    EXPECT_EQ(m_app.m_abouts, 1);
}

TEST_F(FrameTest, FocusOnTheFrameGoesToThePane) {
    CTestFrame* frame = Load();
    ASSERT_NE(frame, nullptr);
    frame->SendMessage(WM_SETFOCUS, 0, 0);
    // The frame has no use for the keyboard itself and hands it on to the pane, which can have the
    // focus even though nothing is visible.
    EXPECT_EQ(GetFocus(), frame->m_pane.m_hWnd);
}

TEST_F(FrameTest, AFailingStepOfOnCreateFailsTheFrameWhichDeletesItself) {
    // Each value stops OnCreate later, so a growing number of children has to be cleaned up: none,
    // the pane, then the toolbar, then the status bar too.
    for (int failAt : {1, 2, 3, 4}) {
        SCOPED_TRACE(failAt);
        bool deleted = false;
        EXPECT_EQ(Load(failAt, &deleted), nullptr);
        EXPECT_TRUE(deleted);
    }
}

TEST_F(FrameTest, DestroyingTheMainFrameEndsTheMessageLoop) {
    CTestFrame* frame = Load();
    ASSERT_NE(frame, nullptr);
    // Only the application's main window ends the program when it is destroyed, so the frame has
    // to be registered as such.
    m_app.m_pMainWnd = frame;
    // Copied first, because the frame object is gone after DestroyWindow.
    HWND window = frame->m_hWnd;
    frame->DestroyWindow();
    // Clears the pointer to the deleted frame before the application object is used or destroyed.
    m_app.m_pMainWnd = nullptr;
    EXPECT_FALSE(IsWindow(window));
    MSG message{};
    bool quit = false;
    // PeekMessage does not wait, so the test fails rather than hangs if no quit message was
    // posted. Draining the queue also keeps the quit from reaching later tests.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        quit = quit || message.message == WM_QUIT;
    }
    EXPECT_TRUE(quit);
}

TEST(AfxRegisterWndClassTest, SameSettingsGiveTheSameClassAndOthersAnother) {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    // A system colour index plus one may be given in place of a brush handle, by Windows
    // convention.
    auto window = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    LPCSTR first = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, arrow, window);
    ASSERT_NE(first, nullptr);
    // Compares the pointers themselves, so the second call must return the stored name and not an
    // equal copy; the checks below compare the text.
    EXPECT_EQ(AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, arrow, window), first);
    EXPECT_STRNE(AfxRegisterWndClass(0), first);
    EXPECT_STRNE(AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, arrow), first);
    WNDCLASSA info{};
    // The class is found under the program's instance handle with the settings passed in, and
    // without an icon as none was given.
    ASSERT_TRUE(GetClassInfoA(AfxGetInstanceHandle(), first, &info));
    EXPECT_EQ(info.style, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
    EXPECT_EQ(info.hCursor, arrow);
    EXPECT_EQ(info.hbrBackground, window);
    EXPECT_EQ(info.hIcon, nullptr);
}

} // namespace
