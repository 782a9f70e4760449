// GoogleTest goes before Xlib, whose macros (None, Bool...) would break its templates.
// clang-format off
#include <gtest/gtest.h>
// clang-format on

#include "platform/display/x11/tray/xembed_tray_icon.h"
#include "tests/support/test_desktop.h"

#include <X11/Xutil.h>
#include <chrono>
#include <functional>
#include <memory>
#include <poll.h>

namespace {

using Kind = TrayPointerEvent::Kind;

// Each test gets a desktop of its own and one icon that shares the desktop's X connection. The
// icon learns of the tray only from events handed to it, so a test has to wait through Pump rather
// than sleep. Pointer events collect in m_pointer for the whole test and are not cleared between
// clicks.
class XEmbedTray : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_desktop.Start()) << m_desktop.Error();
        m_display = m_desktop.GetDisplay();
        m_icon = std::make_unique<CXEmbedTrayIcon>(
            m_display, 0, [this](const TrayPointerEvent& event) { m_pointer.push_back(event); });
    }

    // The owner's loop: every event goes to the icon.
    bool Pump(const std::function<bool()>& done, int timeoutMs = 20000) {
        // The condition is tested before the deadline, so one that already holds succeeds without
        // any event being read, and one that comes true in the last pass still counts.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            // XPending also flushes our own requests, so what the icon asked for reaches the
            // server before the wait below.
            while (XPending(m_display) > 0) {
                XEvent event;
                XNextEvent(m_display, &event);
                m_icon->HandleEvent(event);
            }
            pollfd entry{ConnectionNumber(m_display), POLLIN, 0};
            // The wait ends after 20 ms even without an event, since some conditions look at the
            // server's state, such as pixels, whose change sends us nothing.
            poll(&entry, 1, 20);
        }
        return true;
    }

    Window Parent(Window window) {
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_display, window, &root, &parent, &children, &count)) {
            return None;
        }
        // XQueryTree allocates the list of children even though only the parent is wanted here.
        if (children != nullptr) {
            XFree(children);
        }
        return parent;
    }

    bool Viewable(Window window) {
        XWindowAttributes attributes;
        // IsViewable demands that the ancestors are mapped as well, so an icon inside a hidden
        // panel does not pass.
        return XGetWindowAttributes(m_display, window, &attributes) &&
               attributes.map_state == IsViewable;
    }

    bool DockedAndShown() {
        return Pump([&] {
            // Asked anew in each pass, because the icon has no window before a tray exists and
            // gets a different one after a restart. The test for None comes before the queries,
            // which would raise an X error on it.
            Window window = m_icon->IconWindow();
            return m_icon->IsDocked() && window != None && Viewable(window) &&
                   Parent(window) != DefaultRootWindow(m_display);
        });
    }

    // The icon's centre on the screen.
    XPoint Centre() {
        // Needs an existing icon window, so call it after DockedAndShown. The middle is taken in
        // the window's own coordinates, 12,12 for a 24 pixel icon, and then translated to the root
        // window's.
        XWindowAttributes attributes;
        XGetWindowAttributes(m_display, m_icon->IconWindow(), &attributes);
        int x = 0;
        int y = 0;
        Window child = None;
        XTranslateCoordinates(m_display, m_icon->IconWindow(), DefaultRootWindow(m_display),
                              attributes.width / 2, attributes.height / 2, &x, &y, &child);
        return XPoint{static_cast<short>(x), static_cast<short>(y)};
    }

    // Moves are left out because their number depends on the pointer's path. A right press at
    // 400,16 reads "press 3 at 400,16", so one comparison covers kind, button, position and order.
    std::vector<std::string> Buttons() const {
        std::vector<std::string> buttons;
        for (const TrayPointerEvent& event : m_pointer) {
            if (event.kind == Kind::Press || event.kind == Kind::Release) {
                buttons.push_back((event.kind == Kind::Press ? "press " : "release ") +
                                  std::to_string(event.button) + " at " +
                                  std::to_string(event.rootX) + "," + std::to_string(event.rootY));
            }
        }
        return buttons;
    }

    // Declared before m_icon and so destroyed after it: the icon still has an open connection
    // while it goes. m_display is only borrowed from here.
    CTestDesktop m_desktop;
    Display* m_display = nullptr;
    std::unique_ptr<CXEmbedTrayIcon> m_icon;
    std::vector<TrayPointerEvent> m_pointer;
};

TrayIconImage Solid(int size, std::uint32_t colour) {
    return TrayIconImage{size, size, std::vector<std::uint32_t>(size * size, colour)};
}

TEST_F(XEmbedTray, DocksIntoTheTrayAndDrawsAtTheSizeGiven) {
    ASSERT_TRUE(m_desktop.StartTray());
    ASSERT_TRUE(m_icon->Start());
    // Both sizes are the same red, so the result does not depend on which one is picked for the
    // cell.
    m_icon->SetIcon({Solid(16, 0xFFFF0000), Solid(32, 0xFFFF0000)});
    ASSERT_TRUE(DockedAndShown());
    EXPECT_TRUE(m_icon->TrayPresent());

    // The tray sized the icon (24 pixels in its settings); the middle shows the icon's red.
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(m_display, m_icon->IconWindow(), &attributes));
    EXPECT_EQ(attributes.width, 24);
    EXPECT_EQ(attributes.height, 24);
    // The tray names a 32-bit visual for its icons; the icon window is made with it.
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(m_display, m_desktop.TrayOwner(),
                       XInternAtom(m_display, "_NET_SYSTEM_TRAY_VISUAL", False), 0, 1, False,
                       AnyPropertyType, &type, &format, &count, &after, &data);
    ASSERT_EQ(count, 1u) << "tint2 no longer names a visual";
    // Xlib hands out 32-bit property items as unsigned long, even where that has 64 bits, hence
    // the cast. The count checked above makes sure there is an item to read.
    EXPECT_EQ(XVisualIDFromVisual(attributes.visual), *reinterpret_cast<unsigned long*>(data));
    EXPECT_EQ(attributes.depth, 32);
    XFree(data);
    unsigned long middle = 0;
    // A mapped window need not be painted yet, so the pixel is read again until the colour is
    // there.
    EXPECT_TRUE(Pump([&] {
        XImage* image = XGetImage(m_display, m_icon->IconWindow(), attributes.width / 2,
                                  attributes.height / 2, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) {
            return false;
        }
        middle = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        // The mask drops the top byte, which holds alpha in a 32-bit visual: 0xFFFF0000 compares
        // as 0xFF0000.
        return (middle & 0xFFFFFF) == 0xFF0000;
    }));
    EXPECT_EQ(middle & 0xFFFFFF, 0xFF0000u);
}

TEST_F(XEmbedTray, WithoutATrayVisualDrawsOverTheTraysBackground) {
    ASSERT_TRUE(m_desktop.StartTray(false));
    ASSERT_TRUE(m_icon->Start());
    // Opaque in the middle, clear at the edges.
    TrayIconImage image{16, 16, std::vector<std::uint32_t>(256, 0)};
    // Rows and columns 4 to 11 are opaque. Scaled from 16 to 24 pixels the block spans 6 to 17, so
    // the middle at 12 lies well inside it and the corner well outside.
    for (int y = 4; y < 12; ++y) {
        for (int x = 4; x < 12; ++x) {
            image.argb[y * 16 + x] = 0xFF00FF00;
        }
    }
    m_icon->SetIcon({image});
    ASSERT_TRUE(DockedAndShown());
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(m_display, m_icon->IconWindow(), &attributes));
    // With no visual named by the tray, the icon window falls back to the screen's default depth.
    EXPECT_EQ(attributes.depth, DefaultDepth(m_display, 0));

    unsigned long middle = 0;
    unsigned long corner = 0;
    auto shows = [&](unsigned long colour) {
        return Pump([&] {
            // One image of the whole window supplies both pixels, so middle and corner belong to
            // the same moment. Only the middle decides when the wait ends.
            XImage* pixels = XGetImage(m_display, m_icon->IconWindow(), 0, 0, attributes.width,
                                       attributes.height, AllPlanes, ZPixmap);
            if (pixels == nullptr) {
                return false;
            }
            middle = XGetPixel(pixels, attributes.width / 2, attributes.height / 2) & 0xFFFFFF;
            corner = XGetPixel(pixels, 0, 0) & 0xFFFFFF;
            XDestroyImage(pixels);
            return middle == colour;
        });
    };
    EXPECT_TRUE(shows(0x00FF00));
    // Where the icon is clear the tray's own background shows through.
    EXPECT_EQ(corner, CTestDesktop::kOpaqueTrayColour);
    // A new icon does not leave the old one's pixels behind.
    m_icon->SetIcon({TrayIconImage{16, 16, std::vector<std::uint32_t>(256, 0)}});
    // A fully clear icon must bring the background back in the middle too, where green was just
    // seen.
    EXPECT_TRUE(shows(CTestDesktop::kOpaqueTrayColour)) << std::hex << middle;
}

TEST_F(XEmbedTray, ClicksArriveWithTheirScreenPosition) {
    ASSERT_TRUE(m_desktop.StartTray());
    ASSERT_TRUE(m_icon->Start());
    m_icon->SetIcon({Solid(16, 0xFF0000FF)});
    ASSERT_TRUE(DockedAndShown());
    XPoint centre = Centre();
    std::string at = " at " + std::to_string(centre.x) + "," + std::to_string(centre.y);

    ASSERT_TRUE(m_desktop.Click(centre.x, centre.y, 3, 1));
    // The right click's two events are awaited before the left clicks start. The double click adds
    // four, which makes the six awaited below.
    ASSERT_TRUE(Pump([&] { return Buttons().size() >= 2; }));
    ASSERT_TRUE(m_desktop.Click(centre.x, centre.y, 1, 2));
    ASSERT_TRUE(Pump([&] { return Buttons().size() >= 6; }));
    // Compares the complete list, so an extra, missing or swapped event fails as well as a wrong
    // position.
    EXPECT_EQ(Buttons(),
              (std::vector<std::string>{"press 3" + at, "release 3" + at, "press 1" + at,
                                        "release 1" + at, "press 1" + at, "release 1" + at}));
    bool moved = false;
    for (const TrayPointerEvent& event : m_pointer) {
        moved |= event.kind == Kind::Move;
    }
    EXPECT_TRUE(moved) << "the pointer's arrival is reported as a move";
}

TEST_F(XEmbedTray, TrayKilledAndRestartedGetsTheIconBack) {
    ASSERT_TRUE(m_desktop.StartTray());
    ASSERT_TRUE(m_icon->Start());
    m_icon->SetIcon({Solid(16, 0xFF00FF00)});
    ASSERT_TRUE(DockedAndShown());
    // Kept to tell the window made for the second tray from this one, which goes down with the
    // first.
    Window first = m_icon->IconWindow();

    m_desktop.KillTray();
    // The tray is already dead here, but the icon notices only when Pump hands it the event.
    ASSERT_TRUE(Pump([&] { return !m_icon->TrayPresent(); }));
    EXPECT_FALSE(m_icon->IsDocked());

    ASSERT_TRUE(m_desktop.StartTray());
    // Neither Start nor SetIcon is called again: the icon has to dock with the new tray by itself.
    ASSERT_TRUE(DockedAndShown());
    EXPECT_NE(m_icon->IconWindow(), first);
}

TEST_F(XEmbedTray, TrayStartingAfterTheIconGetsIt) {
    // Start succeeds without a tray as well; it leaves the icon waiting, with no window made yet.
    ASSERT_TRUE(m_icon->Start());
    m_icon->SetIcon({Solid(16, 0xFF00FF00)});
    EXPECT_FALSE(m_icon->TrayPresent());
    EXPECT_EQ(m_icon->IconWindow(), static_cast<Window>(None));

    // Returns once the panel owns the tray selection. The icon still has to hear of it and dock,
    // which takes the pumping in DockedAndShown.
    ASSERT_TRUE(m_desktop.StartTray());
    EXPECT_TRUE(DockedAndShown());
}

} // namespace
