#pragma once

#include "kestrune/message_box_error_reporter.h"
#include "kestrune/sweep_controller.h"
#include "kestrune/sweep_window.h"
#include "platform/afx/cdialog.h"
#include "platform/afx/controls.h"
#include "widgets/animated_picture.h"
#include "widgets/transparent_static.h"
#include "widgets/xp_button.h"

class CSystemTray;
class CToneGenerator;

// kestrune's main window (dialog 102): the sweep fields, the command buttons, the
// run-at-startup check box, the notice and the banner over a light gradient. It starts
// collapsed to its upper part; the details button shows the settings and the sound test.
// Every command goes to the sweep controller, which uses the window's services below.
class CSweeperDialog : public CDialog, public ISweepWindow {
public:
    static constexpr UINT IDD = 102;
    // The web portal's page for this program, opened by a click on the banner.
    static constexpr const char* kPortalAddress = "https://www.nuvorix.com/veltrane/";
    static constexpr int kDetailsHeight = 122;

    CSweeperDialog(CToneGenerator& generator, CSystemTray& tray, CWnd* parent = nullptr);

    // The window's services to the controller.
    SweepFormValues& FormValues() override { return m_form; }
    BOOL UpdateData(BOOL saveAndValidate = TRUE) override;
    void ShowRunAtStartup(bool on) override;
    void HideMainWindow() override;
    void ShowMainWindow() override;
    void DestroyMainWindow() override;
    bool AskExitQuestion(std::string_view question, std::string_view caption) override;
    void RunAboutBox() override;

    CSweepController& Controller() { return m_controller; }
    bool DetailsShown() const { return m_details; }
    int HeightDelta() const { return m_heightDelta; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    // Layout and painting (sweeper_dialog_layout.cpp).
    void ToggleHeight();
    void OnToggleDetails();
    void ShowDetails(bool show);
    void OnPaint() override;

    // Mouse, system menu and menus (sweeper_dialog_input.cpp).
    void OnSysCommand(UINT command, LPARAM lParam) override;
    LRESULT OnQueryDragIcon(WPARAM, LPARAM);
    void OnLButtonDown(UINT flags, CPoint point) override;
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;
    void OnInitMenuPopup(HMENU popup, UINT index, BOOL sysMenu) override;
    void OnClose() override;
    void OnControllerCommand(UINT id);
    void OnUpdateSweepCommand(CCmdUI* ui);

    // XP-look menus (sweeper_dialog_menus.cpp): the window's menu bar, its popups, the system
    // menu and the tray popup are drawn by the menu code it hands their messages to.
    void PrepareXPMenus();
    void ConvertOpeningPopup(HMENU popup);
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item) override;
    void OnDrawItem(int id, LPDRAWITEMSTRUCT item) override;
    LRESULT OnMenuChar(UINT character, UINT flags, CMenu* menu) override;

    // Bound to the template's controls in this order.
    CButton m_runAtStartup;
    CTransparentStatic m_runAtStartupLabel;
    CTransparentStatic m_soundTestLabel;
    CTransparentStatic m_soundSettingsLabel;
    CTransparentStatic m_stepLabel;
    CTransparentStatic m_delayLabel;
    CTransparentStatic m_hzLabel;
    CTransparentStatic m_toLabel;
    CTransparentStatic m_frequencyLabel;
    CTransparentStatic m_notice;
    CAnimatedPicture m_banner;
    CEdit m_stepEdit;
    CEdit m_delayEdit;
    CEdit m_frequency2Edit;
    CEdit m_frequency1Edit;
    CXPButton m_detailsButton;
    CXPButton m_closeButton;
    CXPButton m_stopButton;
    CXPButton m_startButton;
    CXPButton m_defaultsButton;
    CXPButton m_setButton;
    CXPButton m_stopTestButton;
    CXPButton m_testSoundButton;

    SweepFormValues m_form;
    HICON m_hIcon = nullptr;
    HCURSOR m_hHandCursor = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    // The banner's rectangle in client coordinates.
    CRect BannerRect() const;
    CRect ControlRect(int id) const;

    CSystemTray& m_tray;
    CMessageBoxErrorReporter m_reporter;
    CSweepController m_controller;
    bool m_details = false;
    // Negative while collapsed, positive while expanded; the first toggle collapses.
    int m_heightDelta = kDetailsHeight;
    SIZE m_cutFor{0, 0};
};
