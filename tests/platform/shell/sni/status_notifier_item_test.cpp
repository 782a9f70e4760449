/*
 * Checks the item as a desktop would see it, over a real session bus. The tests cover registration
 * with a watcher that is present, late, restarted or slow to accept, then calls from a host,
 * change signals, and the item's departure from the bus. Most start the item through the fixture
 * and run its loop until a condition holds, because registration and signals arrive
 * asynchronously. The last test stands apart from the fixture and points the process at a bus
 * address that does not exist.
 */
#include "platform/shell/sni/watcher_registration.h"
#include "sni_fixture.h"

#include <cstdlib>

namespace {

TEST_F(SniTest, RegistersWithTheWatcherAndReadsBack) {
    ASSERT_TRUE(m_watcher.Start());
    StartItem();
    ASSERT_TRUE(RegisteredWith(m_watcher));
    EXPECT_TRUE(m_item->WatcherPresent());
    ASSERT_EQ(m_watcher.Registrations().size(), 1u);
    // rfind with position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(m_item->BusName().rfind("org.kde.StatusNotifierItem-", 0), 0u);

    // The name given to the watcher belongs to the connection that registered it.
    MessagePtr owner = Call(m_loop, m_host, DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS,
                            "GetNameOwner", [this](DBusMessageIter* iter) {
                                const char* name = m_item->BusName().c_str();
                                dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &name);
                            });
    // Describe puts strings in quotes, so the recorded sender needs them too before the two can be
    // compared.
    EXPECT_EQ(Describe(owner.get()), "\"" + m_watcher.Registrations()[0].sender + "\"");

    MessagePtr all =
        CallItem("org.freedesktop.DBus.Properties", "GetAll", [](DBusMessageIter* iter) {
            const char* name = "org.kde.StatusNotifierItem";
            dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &name);
        });
    // Compares the whole reply as text, so the order of the properties counts, and unset ones must
    // be present as empty values. The second icon shows the pixel layout: 0xFF102030 and
    // 0x80FFFFFF become ff10203080ffffff, highest byte first and without a gap.
    EXPECT_EQ(Describe(all.get()),
              "{\"Category\": <\"ApplicationStatus\">, \"Id\": <\"kestrune\">, "
              "\"Title\": <\"Veltrane\">, \"Status\": <\"Active\">, \"WindowId\": <0>, "
              "\"IconThemePath\": <\"\">, \"IconName\": <\"\">, "
              "\"IconPixmap\": <[(1, 1, #01020304), (2, 1, #ff10203080ffffff)]>, "
              "\"OverlayIconName\": <\"\">, \"OverlayIconPixmap\": <[]>, "
              "\"AttentionIconName\": <\"\">, \"AttentionIconPixmap\": <[]>, "
              "\"AttentionMovieName\": <\"\">, "
              "\"ToolTip\": <(\"\", [], \"Veltrane\", \"\")>, \"ItemIsMenu\": <false>, "
              "\"Menu\": <@/MenuBar>}");
    EXPECT_EQ(Property(kItemInterface, CStatusNotifierItem::kObjectPath, "Status"), "<\"Active\">");
    // An unknown name has to give an error rather than an empty value.
    EXPECT_EQ(Property(kItemInterface, CStatusNotifierItem::kObjectPath, "NoSuchThing"),
              "error org.freedesktop.DBus.Error.UnknownProperty");

    MessagePtr xml = CallItem(DBUS_INTERFACE_INTROSPECTABLE, "Introspect");
    EXPECT_NE(Describe(xml.get()).find("<interface name=\"org.kde.StatusNotifierItem\">"),
              std::string::npos);
}

TEST_F(SniTest, ActivateAndContextMenuReachTheProgramWithTheirPosition) {
    ASSERT_TRUE(m_watcher.Start());
    StartItem();
    ASSERT_TRUE(RegisteredWith(m_watcher));

    EXPECT_EQ(Describe(CallItem(kItemInterface, "Activate", Ints({10, 20})).get()), "");
    EXPECT_EQ(Describe(CallItem(kItemInterface, "ContextMenu", Ints({300, 400})).get()), "");
    EXPECT_EQ(Describe(CallItem(kItemInterface, "SecondaryActivate", Ints({-5, 6})).get()), "");
    // A call without its two integers is refused and must not reach the callbacks, which is why
    // the list below has three events for four calls. The negative x above checks that positions
    // stay signed.
    EXPECT_EQ(Describe(CallItem(kItemInterface, "Activate").get()),
              "error org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_EQ(m_events,
              (std::vector<std::string>{"activate 10,20", "context 300,400", "secondary -5,6"}));
}

// No watcher is started here: the signals and the properties have to work without a registration.
TEST_F(SniTest, ChangesAreSignalledAndReadBack) {
    StartItem();
    // Must exist before the setters run, so that their signals are recorded.
    CSignalRecorder recorder(m_host);
    m_item->SetTitle("Veltrane 2");
    m_item->SetToolTip("Sweeping", "16000 Hz");
    m_item->SetStatus(SniStatus::NeedsAttention);
    m_item->SetIcons({SniPixmap{1, 1, {0xFFFF0000}}});
    // Waits for at least four signals, while the comparison below wants exactly these four in the
    // order of the setter calls. Only NewStatus carries its new value, so the others are read back
    // as properties.
    ASSERT_TRUE(m_loop.RunUntil([&] { return recorder.Signals().size() >= 4; }));
    EXPECT_EQ(recorder.Signals(),
              (std::vector<std::string>{"NewTitle", "NewToolTip", "NewStatus \"NeedsAttention\"",
                                        "NewIcon"}));
    EXPECT_EQ(Property(kItemInterface, CStatusNotifierItem::kObjectPath, "Title"),
              "<\"Veltrane 2\">");
    EXPECT_EQ(Property(kItemInterface, CStatusNotifierItem::kObjectPath, "ToolTip"),
              "<(\"\", [], \"Sweeping\", \"16000 Hz\")>");
    EXPECT_EQ(Property(kItemInterface, CStatusNotifierItem::kObjectPath, "IconPixmap"),
              "<[(1, 1, #ffff0000)]>");
}

TEST_F(SniTest, RestartedWatcherSeesTheItemAgain) {
    ASSERT_TRUE(m_watcher.Start());
    StartItem();
    ASSERT_TRUE(RegisteredWith(m_watcher));

    m_watcher.Stop();
    // Lets the item notice the loss first, so that the registration checked below is a new one and
    // not the state left from the old watcher.
    ASSERT_TRUE(m_loop.RunUntil([&] { return !m_item->WatcherPresent(); }));
    EXPECT_FALSE(m_item->IsRegistered());

    CTestWatcher restarted;
    // The lambdas refer to a local of this test, so the loop must not run again once the test body
    // has returned.
    m_loop.Add([&] { return restarted.Fd(); }, [&] { restarted.Dispatch(); });
    ASSERT_TRUE(restarted.Start());
    EXPECT_TRUE(RegisteredWith(restarted));
    // Coming back must lead to one registration, not a repeated one.
    EXPECT_EQ(restarted.Registrations().size(), 1u);
}

// A restarted watcher may own its name well before its object answers, longer than the quick
// tries last when the machine is busy: the item keeps trying while that watcher owns the name.
TEST_F(SniTest, ARestartedWatcherSlowToExportItsObjectStillGetsTheItem) {
    ASSERT_TRUE(m_watcher.Start());
    StartItem();
    ASSERT_TRUE(RegisteredWith(m_watcher));
    m_watcher.Stop();
    ASSERT_TRUE(m_loop.RunUntil([&] { return !m_item->WatcherPresent(); }));

    CTestWatcher restarted;
    m_loop.Add([&] { return restarted.Fd(); }, [&] { restarted.Dispatch(); });
    // Two more refusals than kRetries, so the item only gets through if it goes on after its quick
    // tries are used up.
    constexpr int kRefused = CWatcherRegistration::kRetries + 2;
    // Set before Start, so that the item's first attempt already meets a refusal.
    restarted.RefuseRegistrations(kRefused);
    ASSERT_TRUE(restarted.Start());
    EXPECT_TRUE(RegisteredWith(restarted));
    // Equality shows that every planned refusal was used up before the one registration that was
    // accepted.
    EXPECT_EQ(restarted.Refused(), kRefused);
    EXPECT_EQ(restarted.Registrations().size(), 1u);
}

TEST_F(SniTest, WatcherStartingAfterTheItemGetsIt) {
    StartItem();
    EXPECT_FALSE(m_item->WatcherPresent());
    // The wait has to end with false when there is no watcher, and giving up here must not stop
    // the item from registering once one appears.
    EXPECT_FALSE(m_item->WaitForRegistration(100));

    ASSERT_TRUE(m_watcher.Start());
    EXPECT_TRUE(RegisteredWith(m_watcher));
}

TEST_F(SniTest, ItemLeavesTheBusWhenDestroyed) {
    StartItem();
    // Kept as a copy, because the name is still needed after the item is destroyed.
    std::string name = m_item->BusName();
    // Asks the bus itself rather than the item, so the same question works before and after the
    // reset. The first answer must be true, or the later false would prove nothing.
    auto hasOwner = [&] {
        MessagePtr reply = Call(m_loop, m_host, DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                DBUS_INTERFACE_DBUS, "NameHasOwner", [&](DBusMessageIter* iter) {
                                    const char* text = name.c_str();
                                    dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &text);
                                });
        return Describe(reply.get());
    };
    EXPECT_EQ(hasOwner(), "true");
    m_item.reset();
    EXPECT_EQ(hasOwner(), "false");
}

// Uses EXPECT throughout: an ASSERT that failed would return early and leave the false address in
// place for whatever runs next in this process.
TEST(SniWithoutBus, StartFailsAndNothingIsExported) {
    const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied into a string because the setenv below may invalidate the pointer that getenv
    // returned.
    std::string saved = old != nullptr ? old : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/veltrane-bus", 1);
    CStatusNotifierItem item(SniItemData{}, {});
    EXPECT_FALSE(item.Start());
    EXPECT_FALSE(item.IsRegistered());
    EXPECT_EQ(item.PollFd(), -1);
    EXPECT_FALSE(item.WaitForRegistration(10));
    setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
}

} // namespace
