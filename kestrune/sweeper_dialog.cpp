/*
 * Joins the main window's controls, menus and tray icon to the sweep controller. Commands arrive
 * through the message map and go to the controller by id; the controller calls back into this
 * window to read or show the form, hide or show the window, and run its boxes. m_form is the
 * shared state between them, moved to and from the controls by DoDataExchange. OnInitDialog brings
 * the parts up in an order in which each finds what it needs.
 */
#include "kestrune/sweeper_dialog.h"

#include "kestrune/about_dialog.h"
#include "kestrune/resources/kestrune_ids.h"
#include "kestrune/system_tray.h"
#include "platform/afx/afx_pictures.h"
#include "platform/afx/cmenu.h"
#include "platform/afx/cwinapp.h"
#include "platform/afx/data_exchange.h"
#include "platform/user/dialogs/message_box.h"

#include <string>

namespace {

// The tray icon's callback message and its id, which is also the id of its popup menu.
constexpr UINT kTrayCallbackMessage = WM_USER + 10;
constexpr UINT kTrayIconId = IDR_TRAY_MENU;
// Must not be zero: a second copy tests the property with GetPropA, whose null result means that
// the property is absent.
constexpr LPARAM kSingleInstanceMark = 1234;

} // namespace

// A command range includes both its ends, so 131 to 132 goes to the controller while its neighbour
// 133 keeps a handler of its own. An id added to a range also needs a route in
// CSweepController::OnCommand.
BEGIN_MESSAGE_MAP(CSweeperDialog, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_MESSAGE(WM_QUERYDRAGICON, OnQueryDragIcon)
ON_UPDATE_COMMAND_UI(IDC_START, OnUpdateSweepCommand)
ON_UPDATE_COMMAND_UI(IDC_STOP, OnUpdateSweepCommand)
ON_COMMAND_RANGE(IDC_START, IDC_STOP, OnControllerCommand)
ON_COMMAND_RANGE(IDC_TEST_SOUND, IDC_STOP_TEST, OnControllerCommand)
ON_COMMAND_RANGE(IDC_SET, IDC_DEFAULTS, OnControllerCommand)
ON_COMMAND_RANGE(IDC_RUN_AT_STARTUP, IDC_CLOSE, OnControllerCommand)
ON_COMMAND_RANGE(ID_APP_EXIT_QUESTION, ID_TRAY_OPEN, OnControllerCommand)
ON_COMMAND_RANGE(CSweepController::kAboutCommand, CSweepController::kAboutCommand,
                 OnControllerCommand)
ON_COMMAND(IDC_DETAILS, OnToggleDetails)
ON_WM_CLOSE()
ON_WM_LBUTTONDOWN()
ON_WM_SETCURSOR()
// XP-look menus.
ON_WM_MEASUREITEM()
ON_WM_DRAWITEM()
ON_WM_MENUCHAR()
END_MESSAGE_MAP()

CSweeperDialog::CSweeperDialog(CToneGenerator& generator, CSystemTray& tray, CWnd* parent)
    : CDialog(IDD, parent), m_tray(tray), m_controller(*this, generator, m_reporter) {
    m_hIcon = AfxLoadIcon(IDR_MAINFRAME);
    m_hHandCursor = AfxLoadCursor(IDC_POINTING_HAND);
}

void CSweeperDialog::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_RUN_AT_STARTUP, m_runAtStartup);
    DDX_Control(dx, IDC_RUN_AT_STARTUP_LABEL, m_runAtStartupLabel);
    DDX_Control(dx, IDC_SOUND_TEST_LABEL, m_soundTestLabel);
    DDX_Control(dx, IDC_SOUND_SETTINGS_LABEL, m_soundSettingsLabel);
    DDX_Control(dx, IDC_STEP_LABEL, m_stepLabel);
    DDX_Control(dx, IDC_DELAY_LABEL, m_delayLabel);
    DDX_Control(dx, IDC_HZ_LABEL, m_hzLabel);
    DDX_Control(dx, IDC_TO_LABEL, m_toLabel);
    DDX_Control(dx, IDC_FREQUENCY_LABEL, m_frequencyLabel);
    DDX_Control(dx, IDC_NOTICE, m_notice);
    DDX_Control(dx, IDC_BANNER, m_banner);
    DDX_Control(dx, IDC_STEP, m_stepEdit);
    DDX_Control(dx, IDC_DELAY, m_delayEdit);
    DDX_Control(dx, IDC_FREQUENCY2, m_frequency2Edit);
    DDX_Control(dx, IDC_FREQUENCY1, m_frequency1Edit);
    DDX_Control(dx, IDC_DETAILS, m_detailsButton);
    DDX_Control(dx, IDC_CLOSE, m_closeButton);
    DDX_Control(dx, IDC_STOP, m_stopButton);
    DDX_Control(dx, IDC_START, m_startButton);
    DDX_Control(dx, IDC_DEFAULTS, m_defaultsButton);
    DDX_Control(dx, IDC_SET, m_setButton);
    DDX_Control(dx, IDC_STOP_TEST, m_stopTestButton);
    DDX_Control(dx, IDC_TEST_SOUND, m_testSoundButton);
    // The order of these exchanges matters, as reading stops at the first field that fails. With
    // an unreadable delay, both frequencies are already updated, but delay, step and the check box
    // value stay as they were.
    DDX_Text(dx, IDC_FREQUENCY1, m_form.frequency1);
    DDX_Text(dx, IDC_FREQUENCY2, m_form.frequency2);
    DDX_Text(dx, IDC_DELAY, m_form.delay);
    DDX_Text(dx, IDC_STEP, m_form.step);
    DDX_Check(dx, IDC_RUN_AT_STARTUP, m_form.runAtStartup);
}

BOOL CSweeperDialog::OnInitDialog() {
    // Collapsed before anything is shown.
    ToggleHeight();
    // The base call runs DoDataExchange, which attaches the control members; the controller's
    // first UpdateData and the banner below rely on that.
    CDialog::OnInitDialog();

    // Created ahead of InitialiseController, which expects the tray icon to exist.
    m_tray.Create(nullptr, kTrayCallbackMessage, "Veltrane", AfxLoadIcon(IDI_TRAY), kTrayIconId);
    PrepareXPMenus();
    m_controller.InitialiseController();

    CString about;
    about.LoadString(IDS_ABOUTBOX);
    // FALSE gives this window's own copy of the system menu, which can be changed; TRUE would put
    // the standard menu back.
    CMenu* systemMenu = GetSystemMenu(FALSE);
    if (!about.IsEmpty() && systemMenu) {
        systemMenu->AppendMenu(MF_SEPARATOR);
        // The system uses the low four bits of a WM_SYSCOMMAND id and has its own ids from 0xF000
        // up; 16 is 0x0010 and stays clear of both.
        systemMenu->AppendMenu(MF_STRING, CSweepController::kSystemAboutCommand, about);
    }

    // TRUE sets the large icon, FALSE the small one.
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    // The mark a second copy looks for on the running copy's main window.
    CWinApp* app = AfxGetApp();
    // InitInstance sets m_pMainWnd to this dialog before running it, so the mark normally lands
    // here; m_hWnd stands in when there is no main window or it has no handle yet.
    CWnd* main = AfxGetMainWnd();
    HWND marked = main && main->m_hWnd ? main->m_hWnd : m_hWnd;
    if (app && app->m_pszExeName) {
        ::SetPropA(marked, app->m_pszExeName, reinterpret_cast<HANDLE>(kSingleInstanceMark));
    }

    // The banner plays on its own thread; a banner that does not load leaves its area blank.
    if (m_banner.LoadFromResource(MAKEINTRESOURCEA(IDR_BANNER), "GIF")) {
        m_banner.Start();
    }
    return TRUE;
}

// Answers the controller's interface with the framework's data exchange: TRUE reads the controls
// into m_form, FALSE writes m_form to the controls.
BOOL CSweeperDialog::UpdateData(BOOL saveAndValidate) {
    return CDialog::UpdateData(saveAndValidate);
}

// Sets the value and the box directly, since UpdateData(FALSE) would also write the numbers in
// m_form over whatever is being typed.
void CSweeperDialog::ShowRunAtStartup(bool on) {
    m_form.runAtStartup = on ? 1 : 0;
    m_runAtStartup.SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}

void CSweeperDialog::HideMainWindow() {
    ShowWindow(SW_HIDE);
}

void CSweeperDialog::ShowMainWindow() {
    ShowWindow(SW_SHOWNORMAL);
    SetForegroundWindow();
}

void CSweeperDialog::DestroyMainWindow() {
    // The modal run ends when its window is gone.
    DestroyWindow();
}

bool CSweeperDialog::AskExitQuestion(std::string_view question, std::string_view caption) {
    const std::string text(question);
    const std::string title(caption);
    // Any result but IDNO counts as consent, including the 0 that MessageBox returns when it
    // cannot show the box.
    return MessageBox(text.c_str(), title.c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) !=
           IDNO;
}

void CSweeperDialog::RunAboutBox() {
    CAboutDialog about;
    about.DoModal();
}

void CSweeperDialog::OnControllerCommand(UINT id) {
    // The result can be dropped, because each id in the message map's ranges has a route in the
    // controller.
    m_controller.OnCommand(id);
}

void CSweeperDialog::OnUpdateSweepCommand(CCmdUI* ui) {
    if (std::optional<bool> checked = m_controller.MenuItemChecked(ui->m_nID)) {
        ui->SetCheck(*checked ? 1 : 0);
    }
}

// The base handler is not called, as it would cancel the dialog and end the modal run; the
// controller hides the window instead, and the sweep goes on.
void CSweeperDialog::OnClose() {
    m_controller.OnClose();
}
