// The transparent label over a parent that paints a gradient under it.
#include "platform/afx/cwindow_dc.h"
#include "platform/gdi/sys_colors.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/transparent_static.h"

namespace {

using namespace widget_test;

constexpr int kLabel = 1019;

// A row colour that changes on every row, so that a pixel shows which row it came from.
COLORREF Row(int y) {
    return RGB(250 - y / 2, 240 - y / 3, 200 - y / 4);
}

class CGradientDialog : public CFixtureDialog {
public:
    using CFixtureDialog::CFixtureDialog;

protected:
    void OnPaint() override {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        for (int y = 0; y < client.Height(); ++y) {
            dc.FillSolidRect(0, y, client.Width(), 1, Row(y));
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGradientDialog, CFixtureDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(TransparentStaticTest, BesideTheGlyphsTheParentsGradientShows) {
    CWinApp app{"widgets"};
    CGradientDialog dialog(FixtureDialog(
        {Item(kStaticClass, "시작 시 실행하기 Step", kLabel, SS_LEFT, 20, 20, 100, 10)}));
    CTransparentStatic label;
    dialog.m_exchange = [&](CDataExchange* dx) { DDX_Control(dx, kLabel, label); };
    int glyphPixels = 0, backgroundPixels = 0, foreign = 0, buttonFace = 0;
    ModalScript script({[&] {
        SaveShot("transparent_label");
        Surface shot = Screen().Snapshot();
        RECT rect = ScreenRectOf(label.m_hWnd);
        POINT origin{0, 0};
        ClientToScreen(dialog.m_hWnd, &origin);
        for (int y = rect.top; y < rect.bottom; ++y) {
            const COLORREF row = Row(y - origin.y);
            for (int x = rect.left; x < rect.right; ++x) {
                COLORREF c = At(shot, x, y);
                buttonFace += c == GetSysColor(COLOR_BTNFACE);
                if (c == row) {
                    ++backgroundPixels;
                } else if (GetRValue(c) <= GetRValue(row) && GetGValue(c) <= GetGValue(row) &&
                           GetBValue(c) <= GetBValue(row)) {
                    // Black text, or its smoothed edge over this very row.
                    glyphPixels += IsDark(c) ? 1 : 0;
                } else {
                    ++foreign;
                }
            }
        }
        ModalScript::Key(VK_ESCAPE);
    }});
    dialog.DoModal();
    EXPECT_TRUE(script.Finished());
    EXPECT_GT(glyphPixels, 50);
    EXPECT_GT(backgroundPixels, 500);
    // Around the letters only the gradient row under them shows, nothing painted over it.
    EXPECT_EQ(foreign, 0);
    EXPECT_EQ(buttonFace, 0);
}

TEST(TransparentStaticTest, FormatFollowsTheStaticStyles) {
    struct Case {
        DWORD style;
        UINT format;
    };
    const Case cases[] = {
        {SS_LEFT, DT_WORDBREAK},
        {SS_RIGHT, DT_RIGHT | DT_WORDBREAK},
        {SS_CENTER, DT_CENTER | DT_WORDBREAK},
        {SS_CENTERIMAGE, DT_VCENTER | DT_SINGLELINE},
        {SS_NOPREFIX, DT_NOPREFIX | DT_WORDBREAK},
        {0x4000, DT_WORD_ELLIPSIS | DT_END_ELLIPSIS},
        {0x8000, DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS},
        {0xC000, DT_WORD_ELLIPSIS | DT_END_ELLIPSIS | DT_PATH_ELLIPSIS},
        {SS_LEFTNOWORDWRAP, 0},
        // The rows read bits, not type values: SS_SIMPLE's low bits are those of SS_CENTER and
        // SS_RIGHT.
        {SS_SIMPLE, DT_CENTER | DT_RIGHT},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CTransparentStatic::FormatForStyle(c.style), c.format) << std::hex << c.style;
    }
}

} // namespace
