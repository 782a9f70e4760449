// The link label on a small dialog: its colours and underline as drawn, the hand and the
// click only on a label with SS_NOTIFY, the one target of the class, and blinking.
#include "platform/base/system_resource_ids.h"
#include "platform/shell/shell_execute.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/link_label.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

using namespace widget_test;

constexpr int kMaker = 1008;
constexpr int kVersion = 1011;
constexpr int kPlain = 1014;

// Stands in for the desktop's opener: appends every address it is asked to open, one a line.
class RecordingOpener {
public:
    RecordingOpener() : m_savedPath(std::getenv("PATH") ? std::getenv("PATH") : "") {
        m_dir = std::filesystem::temp_directory_path() /
                ("link-label-" + std::to_string(::getpid()) + "-" + std::to_string(++s_count));
        std::filesystem::create_directories(m_dir);
        m_record = (m_dir / "opened").string();
        const std::string script = (m_dir / "xdg-open").string();
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << m_record << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        setenv("PATH", (m_dir.string() + ":" + m_savedPath).c_str(), 1);
    }
    ~RecordingOpener() {
        setenv("PATH", m_savedPath.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    // The addresses asked for, once `count` have come (or what came within 10 s).
    std::vector<std::string> WaitFor(std::size_t count) const {
        std::vector<std::string> lines;
        for (int i = 0; i < 200; ++i) {
            lines.clear();
            std::ifstream in(m_record);
            for (std::string line; std::getline(in, line);) {
                lines.push_back(line);
            }
            if (lines.size() >= count) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return lines;
    }

private:
    static inline int s_count = 0;
    std::filesystem::path m_dir;
    std::string m_record;
    std::string m_savedPath;
};

class LinkLabelTest : public testing::Test {
protected:
    CWinApp m_app{"widgets"};
    CFixtureDialog m_dialog{FixtureDialog({
        Item(kStaticClass, "Korvath Co LTD", kMaker, SS_LEFT, 10, 10, 80, 10),
        Item(kStaticClass, "Veltrane Version 1.0", kVersion, SS_LEFT | SS_NOPREFIX, 10, 30, 90, 10),
        Item(kStaticClass, "(C) 2004", kPlain, SS_LEFT, 10, 50, 60, 10),
    })};
    CLinkLabel m_maker;
    CLinkLabel m_version;
    CLinkLabel m_plain;
    // Any cursor other than the dialog's arrow shows whether the label chose it.
    HCURSOR m_hand = LoadCursorA(nullptr, IDC_CROSS);

    void SetUp() override {
        m_dialog.m_exchange = [this](CDataExchange* dx) {
            DDX_Control(dx, kMaker, m_maker);
            DDX_Control(dx, kVersion, m_version);
            DDX_Control(dx, kPlain, m_plain);
        };
    }

    void Run(std::vector<ModalScript::Step> steps) {
        steps.push_back([] { ModalScript::Key(VK_ESCAPE); });
        ModalScript script(std::move(steps));
        m_dialog.DoModal();
        EXPECT_TRUE(script.Finished());
    }

    std::string TextOfItem(int id) const {
        char buffer[64] = {};
        GetWindowTextA(GetDlgItem(m_dialog.m_hWnd, id), buffer, sizeof buffer);
        return buffer;
    }

    static void ClickOn(CWnd& label) {
        POINT centre = CentreOf(ScreenRectOf(label.m_hWnd));
        Screen().Click(centre.x, centre.y);
    }
};

TEST_F(LinkLabelTest, LinkIsBlueAndUnderlinedOnItsOwnBackground) {
    m_dialog.m_init = [this] {
        m_maker.SetLinkTarget(TRUE, "https://www.korvath.co.kr/")
            .SetForeColor(RGB(0, 0, 255))
            .SetBackColor(RGB(255, 255, 255))
            .SetUnderline(TRUE);
        m_plain.SetBackColor(RGB(255, 255, 0));
    };
    int blue = 0, longestBlueRow = 0, white = 0, yellow = 0;
    Run({[&] {
        Surface shot = Screen().Snapshot();
        SaveShot("link_label");
        RECT maker = ScreenRectOf(m_maker.m_hWnd);
        for (int y = maker.top; y < maker.bottom; ++y) {
            int row = 0;
            for (int x = maker.left; x < maker.right; ++x) {
                COLORREF c = At(shot, x, y);
                blue += c == RGB(0, 0, 255);
                white += c == RGB(255, 255, 255);
                row += c == RGB(0, 0, 255);
            }
            longestBlueRow = std::max(longestBlueRow, row);
        }
        RECT plain = ScreenRectOf(m_plain.m_hWnd);
        yellow = At(shot, plain.right - 2, plain.top + 1) == RGB(255, 255, 0);
    }});
    EXPECT_GT(blue, 40);
    EXPECT_GT(white, 100);
    // The underline: one unbroken blue row under most of the text's width.
    const RECT maker{0, 0, 80 * 7 / 4, 0};
    EXPECT_GT(longestBlueRow, maker.right / 3);
    EXPECT_EQ(yellow, 1) << "the background brush fills the label";
}

TEST_F(LinkLabelTest, HandAndClickOnlyWithNotifyAndTheTargetSetLastOpens) {
    RecordingOpener opener;
    m_dialog.m_init = [this] {
        m_maker.SetLinkTarget(TRUE, "https://one.example/").SetHoverCursor(m_hand);
        m_version.SetLinkTarget(TRUE, "https://two.example/");
        // A cursor, but no link: the pointer passes through to the dialog.
        m_plain.SetHoverCursor(m_hand);
    };
    HCURSOR overMaker = nullptr, overPlain = nullptr;
    Run({[this] {
             POINT centre = CentreOf(ScreenRectOf(m_plain.m_hWnd));
             Screen().MovePointer(centre.x, centre.y);
         },
         [&] {
             overPlain = Screen().CursorShape();
             ClickOn(m_plain);
         },
         [this] {
             POINT centre = CentreOf(ScreenRectOf(m_maker.m_hWnd));
             Screen().MovePointer(centre.x, centre.y);
         },
         [&] {
             overMaker = Screen().CursorShape();
             ClickOn(m_maker);
         }});
    EXPECT_EQ(overMaker, m_hand);
    EXPECT_NE(overPlain, m_hand);
    // One request, from the maker's label, for the target given last.
    EXPECT_EQ(opener.WaitFor(1), std::vector<std::string>{"https://two.example/"});
}

TEST_F(LinkLabelTest, EmptyOrNonWebTargetOpensNothingAndReportsNothing) {
    RecordingOpener opener;
    int windowsAfterClicks = 0;
    m_dialog.m_init = [this] { m_maker.SetLinkTarget(TRUE, ""); };
    Run({[this] { ClickOn(m_maker); },
         [this] {
             m_maker.SetLinkTarget(TRUE, "file:///etc/passwd");
             ClickOn(m_maker);
         },
         [&] {
             // No message box or other window came up.
             for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT)) {
                 windowsAfterClicks += IsWindowVisible(top) ? 1 : 0;
             }
             // A web address last, so that waiting for it shows the others never came.
             m_maker.SetLinkTarget(TRUE, "https://www.korvath.co.kr/");
             ClickOn(m_maker);
         }});
    EXPECT_EQ(windowsAfterClicks, 1);
    EXPECT_EQ(opener.WaitFor(1), std::vector<std::string>{"https://www.korvath.co.kr/"});
}

TEST_F(LinkLabelTest, BlinkShowsAndBlanksTheTextEvery500Ms) {
    BOOL timerRunning = FALSE;
    m_dialog.m_init = [&] {
        m_version.SetBackColor(RGB(255, 255, 255)).SetForeColor(RGB(0, 127, 0)).Blink(TRUE);
        // The blink timer's ticks are given below, 500 ms apart as the clock would; the real
        // timer, which must be running, is stopped so that it adds none.
        timerRunning = m_version.KillTimer(CLinkLabel::kBlinkTimer);
    };
    std::vector<std::string> phases;
    std::vector<int> green;
    auto look = [&] {
        CString text;
        m_version.GetWindowText(text);
        phases.emplace_back(static_cast<LPCSTR>(text));
        Surface shot = Screen().Snapshot();
        RECT rect = ScreenRectOf(m_version.m_hWnd);
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                count += At(shot, x, y) == RGB(0, 127, 0);
            }
        }
        green.push_back(count);
    };
    auto tick = [this] { m_version.SendMessage(WM_TIMER, CLinkLabel::kBlinkTimer); };
    Run({look, tick, [] {}, look, tick, [] {}, look});
    EXPECT_TRUE(timerRunning);
    ASSERT_EQ(phases.size(), 3u);
    EXPECT_EQ(phases[0], "Veltrane Version 1.0"); // at 0 ms
    EXPECT_EQ(phases[1], "");                     // at 500 ms
    EXPECT_EQ(phases[2], "Veltrane Version 1.0"); // at 1000 ms
    EXPECT_GT(green[0], 5);
    EXPECT_EQ(green[1], 0);
    EXPECT_GT(green[2], 5);
}

TEST_F(LinkLabelTest, BlinkFalseTwiceRestoresTheTextOnce) {
    m_dialog.m_init = [this] { m_version.Blink(TRUE); };
    std::string afterStop, afterSecondStop, neverBlinked;
    Run({[this] { m_version.SendMessage(WM_TIMER, CLinkLabel::kBlinkTimer); },
         [&] {
             m_version.Blink(FALSE);
             afterStop = TextOfItem(kVersion);
             m_version.SetWindowText("changed");
             m_version.Blink(FALSE);
             afterSecondStop = TextOfItem(kVersion);
             m_plain.Blink(FALSE);
             neverBlinked = TextOfItem(kPlain);
         }});
    EXPECT_EQ(afterStop, "Veltrane Version 1.0");
    EXPECT_EQ(afterSecondStop, "changed");
    EXPECT_EQ(neverBlinked, "(C) 2004");
}

} // namespace
