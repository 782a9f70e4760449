// The flat push button: every state painted into a memory context and read back pixel by
// pixel, then the pointer resting on a real button of a dialog.
#include "platform/gdi/system_metrics.h"
#include "tests/widgets/widget_fixture.h"
#include "tests/xplook/memory_canvas.h"
#include "widgets/xp_button.h"

#include <optional>

namespace {

using namespace widget_test;

constexpr int kButton = 1007;
constexpr int kWidth = 64;
constexpr int kHeight = 24;
constexpr COLORREF kCornerFill = RGB(232, 229, 211);
constexpr COLORREF kHoverLeft = RGB(250, 196, 88);
constexpr COLORREF kHoverTop = RGB(252, 210, 121);
constexpr COLORREF kHoverRight = RGB(251, 202, 106);
constexpr COLORREF kHoverBottom = RGB(229, 151, 0);
constexpr COLORREF kFocusLeft = RGB(153, 198, 252);
constexpr COLORREF kFocusTop = RGB(162, 201, 255);
constexpr COLORREF kFocusRight = RGB(162, 189, 252);
constexpr COLORREF kFocusBottom = RGB(162, 201, 255);

// The gradient's colour on a row of the inner rectangle.
COLORREF GradientRow(const RECT& inner, int y, int a, int b) {
    int index = (y - inner.top) * 63 / (inner.bottom - inner.top + 1);
    int redGreen = 255 - index / a;
    return RGB(redGreen, redGreen, 255 - index / b);
}

struct Painted {
    MemoryCanvas canvas{kWidth, kHeight};
    COLORREF Pixel(int x, int y) { return canvas.dc.GetPixel(x, y); }
    RECT Inner() const {
        RECT inner{0, 0, kWidth, kHeight};
        InflateRect(&inner, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
        return inner;
    }
    // Where the caption's pixels are: those that are not the gradient, inside the edges.
    RECT Caption(int a, int b) {
        RECT inner = Inner();
        RECT area{inner.left + 4, inner.top + 3, inner.right - 4, inner.bottom - 2};
        return BoundsOf(
            [this](int x, int y) { return Pixel(x, y); }, area,
            [&](COLORREF colour, int, int y) { return colour != GradientRow(inner, y, a, b); });
    }
};

// The button as a dialog holds it, painted by DrawItem with the item state given.
class XPButtonTest : public testing::Test {
protected:
    CWinApp m_app{"widgets"};

    // Runs `check` while a dialog with one bound button is up.
    void WithButton(const char* caption, const std::function<void(CXPButton&)>& check) {
        CFixtureDialog dialog(FixtureDialog(
            {Item(kButtonClass, caption, kButton, BS_PUSHBUTTON | WS_TABSTOP, 20, 20, 44, 14)}));
        CXPButton button;
        dialog.m_exchange = [&](CDataExchange* dx) { DDX_Control(dx, kButton, button); };
        ModalScript script({[&] {
            check(button);
            ModalScript::Key(VK_ESCAPE);
        }});
        dialog.DoModal();
        EXPECT_TRUE(script.Finished());
    }

    static void Paint(CXPButton& button, Painted& painted, UINT state) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = kButton;
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = state;
        item.hwndItem = button.m_hWnd;
        item.hDC = painted.canvas.dc.m_hDC;
        item.rcItem = RECT{0, 0, kWidth, kHeight};
        button.DrawItem(&item);
    }
};

struct StateCase {
    const char* name;
    UINT itemState;
    bool hover;
    const char* caption;
    int a, b;                   // the gradient's divisors
    std::optional<bool> orange; // which edge lines: none, orange (true) or blue (false)
    POINT captionShift;         // from the normal caption's place
};

TEST_F(XPButtonTest, EachStatePaintsItsGradientEdgesAndCaption) {
    const StateCase cases[] = {
        {"normal", 0, false, "Start", 3, 5, std::nullopt, {0, 0}},
        {"hover", 0, true, "Start", 4, 5, true, {0, 0}},
        {"focus, pointer elsewhere", ODS_FOCUS, false, "Start", 3, 4, false, {0, 0}},
        {"focus under the pointer", ODS_FOCUS, true, "Start", 4, 3, true, {0, 0}},
        {"pressed", ODS_SELECTED | ODS_FOCUS, false, "Start", 3, 4, false, {1, 1}},
        {"pressed under the pointer", ODS_SELECTED | ODS_FOCUS, true, "Start", 4, 3, true, {1, 1}},
        {"disabled", ODS_DISABLED, false, "Start", 3, 5, std::nullopt, {-3, -2}},
        {"default without focus", ODS_DEFAULT, false, "Start", 3, 4, std::nullopt, {0, 0}},
        {"empty caption", ODS_FOCUS, false, "", 3, 4, false, {0, 0}},
    };
    WithButton("Start", [&](CXPButton& button) {
        // The button answers as an owner-drawn one once attached.
        EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
        Painted normal;
        Paint(button, normal, 0);
        RECT normalCaption = normal.Caption(3, 5);
        ASSERT_LT(normalCaption.left, normalCaption.right);

        for (const StateCase& c : cases) {
            SCOPED_TRACE(c.name);
            button.SetWindowText(c.caption);
            button.SendMessage(c.hover ? WM_MOUSEHOVER : WM_MOUSELEAVE);
            Painted painted;
            Paint(button, painted, c.itemState);
            RECT inner = painted.Inner();

            // Outside the rounded corners, the window's colour; the outline is black.
            EXPECT_EQ(painted.Pixel(0, 0), kCornerFill);
            EXPECT_EQ(painted.Pixel(kWidth - 1, kHeight - 1), kCornerFill);
            EXPECT_EQ(painted.Pixel(kWidth / 2, 0), RGB(0, 0, 0));
            EXPECT_EQ(painted.Pixel(0, kHeight / 2), RGB(0, 0, 0));
            EXPECT_EQ(painted.Pixel(kWidth - 1, kHeight / 2), RGB(0, 0, 0));

            // The gradient, row by row, left of any caption and inside any edge line.
            for (int y = inner.top + 3; y <= inner.bottom - 3; ++y) {
                EXPECT_EQ(painted.Pixel(inner.left + 4, y), GradientRow(inner, y, c.a, c.b))
                    << "row " << y;
            }
            // Its last line lies on inner.bottom itself when no edge line covers it.
            if (!c.orange) {
                EXPECT_EQ(painted.Pixel(inner.left + 4, inner.bottom),
                          GradientRow(inner, inner.bottom, c.a, c.b));
            }

            const int midX = (inner.left + inner.right) / 2;
            const int midY = (inner.top + inner.bottom) / 2;
            if (c.orange) {
                const bool orange = *c.orange;
                EXPECT_EQ(painted.Pixel(inner.left, midY), orange ? kHoverLeft : kFocusLeft);
                EXPECT_EQ(painted.Pixel(inner.right - 1, midY), orange ? kHoverRight : kFocusRight);
                EXPECT_EQ(painted.Pixel(midX, inner.top), orange ? kHoverTop : kFocusTop);
                EXPECT_EQ(painted.Pixel(midX, inner.bottom), orange ? kHoverBottom : kFocusBottom);
            } else {
                EXPECT_EQ(painted.Pixel(inner.left, midY), GradientRow(inner, midY, c.a, c.b));
                EXPECT_EQ(painted.Pixel(midX, inner.top), GradientRow(inner, inner.top, c.a, c.b));
            }

            RECT caption = painted.Caption(c.a, c.b);
            if (*c.caption == '\0') {
                EXPECT_EQ(caption.right, caption.left) << "no caption pixels";
                continue;
            }
            ASSERT_LT(caption.left, caption.right);
            EXPECT_EQ(caption.left - normalCaption.left, c.captionShift.x);
            EXPECT_EQ(caption.top - normalCaption.top, c.captionShift.y);
            int dark = 0;
            for (int y = caption.top; y < caption.bottom; ++y) {
                for (int x = caption.left; x < caption.right; ++x) {
                    dark += IsDark(painted.Pixel(x, y)) ? 1 : 0;
                }
            }
            if (!(c.itemState & ODS_DISABLED)) {
                EXPECT_GT(dark, 10) << "enabled captions are black on the gradient";
            } else {
                EXPECT_EQ(dark, 0) << "embossed, not black";
            }
        }
    });
}

// The pointer resting on a button of a dialog shows the orange edge; leaving takes it away
// at once. The tracking request goes through with the record size 32-bit programs use.
TEST_F(XPButtonTest, PointerRestingOnTheButtonShowsTheOrangeEdgeUntilItLeaves) {
    COLORREF resting = 0, away = 0;
    BOOL hoverWhileResting = FALSE, trackingWhileResting = FALSE;
    CFixtureDialog dialog(FixtureDialog(
        {Item(kButtonClass, "Go", kButton, BS_PUSHBUTTON | WS_TABSTOP, 20, 20, 44, 14),
         Item(kButtonClass, "Other", 1008, BS_PUSHBUTTON | WS_TABSTOP, 20, 50, 44, 14)}));
    CXPButton button;
    CXPButton other;
    dialog.m_exchange = [&](CDataExchange* dx) {
        DDX_Control(dx, kButton, button);
        DDX_Control(dx, 1008, other);
    };
    auto leftEdge = [&] {
        RECT rect = ScreenRectOf(button.m_hWnd);
        int inner = rect.left + GetSystemMetrics(SM_CXEDGE);
        return At(Screen().Snapshot(), inner, (rect.top + rect.bottom) / 2);
    };
    ModalScript script({
        [&] {
            POINT centre = CentreOf(ScreenRectOf(button.m_hWnd));
            Screen().MovePointer(centre.x, centre.y);
        },
        [&] {
            POINT centre = CentreOf(ScreenRectOf(button.m_hWnd));
            Screen().MovePointer(centre.x + 1, centre.y);
        },
        [] {}, // the hover time of 1 ms passes
        [] {},
        [&] {
            hoverWhileResting = button.IsHovered();
            trackingWhileResting = button.IsTracking();
            resting = leftEdge();
            SaveShot("xp_button_hover");
            POINT far = CentreOf(ScreenRectOf(other.m_hWnd));
            Screen().MovePointer(far.x, far.y + 30);
        },
        [] {},
        [&] {
            away = leftEdge();
            SaveShot("xp_button_left");
            ModalScript::Key(VK_ESCAPE);
        },
    });
    dialog.DoModal();
    EXPECT_TRUE(trackingWhileResting);
    EXPECT_TRUE(hoverWhileResting);
    EXPECT_EQ(resting, kHoverLeft);
    EXPECT_NE(away, kHoverLeft);
    EXPECT_FALSE(button.IsHovered());
}

TEST_F(XPButtonTest, CreatedFromItsRuntimeClass) {
    const CRuntimeClass* runtime = RUNTIME_CLASS(CXPButton);
    EXPECT_STREQ(runtime->m_lpszClassName, "CXPButton");
    EXPECT_EQ(runtime->m_pBaseClass, RUNTIME_CLASS(CButton));
    CObject* made = runtime->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CXPButton)));
    delete made;
}

} // namespace
