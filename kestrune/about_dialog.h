#pragma once

#include "platform/afx/cdialog.h"
#include "platform/afx/controls.h"
#include "widgets/link_label.h"
#include "widgets/xp_button.h"

// The About box (dialog 100): the product's name and version, the rights notice and the
// maker's name beside a picture, on a white surface whose outermost pixel is cut off all
// round. Run modally, a new one each time; OK, Escape and the close button end it.
class CAboutDialog : public CDialog {
public:
    static constexpr UINT IDD = 100;
    static constexpr int kVersionLine = 1011;
    static constexpr int kRightsNotice = 1014;
    static constexpr int kMakerName = 1008;
    // The maker's web site, opened by a click on the maker's name.
    static constexpr const char* kMakerSite = "https://www.korvath.co.kr/";

    explicit CAboutDialog(CWnd* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnPaint() override;

    CLinkLabel m_rightsNotice;
    CLinkLabel m_versionLine;
    CXPButton m_ok;
    CLinkLabel m_makerName;

    DECLARE_MESSAGE_MAP()

private:
    // The window size the region was last cut for: cutting it again with a redraw would ask
    // for another paint, and so on without end.
    SIZE m_cutFor{0, 0};
};
