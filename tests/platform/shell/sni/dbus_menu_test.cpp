/*
 * Exercises the menu object over real bus calls and compares the replies as text. Each test begins
 * with StartItem, which leaves the tray popup at revision 2; a changed menu raises that number,
 * which leads every layout reply. Entries are addressed by ids counted from 1 in reading order,
 * with a submenu's children right after their parent and 0 for the root. These ids differ from the
 * program's command numbers, which come back through m_events.
 */
#include "sni_fixture.h"

namespace {

// The tray popup plus a submenu, to see nesting.
std::vector<SniMenuItem> MenuWithSubmenu() {
    // Ids run Open 1, More 2, its child 3, Stop Test 4. The first field is the command, so
    // clicking id 3 gives 77.
    std::vector<SniMenuItem> menu = {
        {32779, "&Open", true, false, true, false, {}},
        {0,
         "&More",
         true,
         false,
         false,
         false,
         {{77, "A_b && c\tCtrl+X", true, false, false, false, {}}}},
        {4, "Stop Test", false, false, false, false, {}},
    };
    return menu;
}

TEST_F(SniTest, LayoutListsTheEntriesWithTheirProperties) {
    StartItem();
    // Revision 1 is the empty menu; the tray popup set by StartItem is revision 2.
    MessagePtr layout = CallMenu("GetLayout", LayoutArguments(0, -1, {}));
    // Properties at their defaults are left out: "enabled" appears only on the disabled entry, and
    // "toggle-state" only on those with a check box.
    EXPECT_EQ(Describe(layout.get()),
              "2, (0, {\"children-display\": <\"submenu\">}, ["
              "<(1, {\"label\": <\"_Open\">, \"x-veltrane-default\": <true>}, [])>, "
              "<(2, {\"label\": <\"_About Veltrane...\">}, [])>, "
              "<(3, {\"type\": <\"separator\">}, [])>, "
              "<(4, {\"label\": <\"_Start\">, \"toggle-type\": <\"checkmark\">, "
              "\"toggle-state\": <1>}, [])>, "
              "<(5, {\"label\": <\"S_top\">, \"toggle-type\": <\"checkmark\">, "
              "\"toggle-state\": <0>}, [])>, "
              "<(6, {\"type\": <\"separator\">}, [])>, "
              "<(7, {\"label\": <\"Test Sound\">}, [])>, "
              "<(8, {\"label\": <\"Stop Test\">, \"enabled\": <false>}, [])>, "
              "<(9, {\"type\": <\"separator\">}, [])>, "
              "<(10, {\"label\": <\"E_xit\">}, [])>])");

    // Replacing the menu raises the revision to 3 and numbers the entries afresh. Asking for
    // "label" alone leaves the root's properties empty. The child's "A_b && c\tCtrl+X" becomes
    // "A__b & c": the underscore doubled, the pair of ampersands made one, the shortcut cut off.
    m_item->SetMenu(MenuWithSubmenu());
    EXPECT_EQ(Describe(CallMenu("GetLayout", LayoutArguments(0, -1, {"label"})).get()),
              "3, (0, {}, [<(1, {\"label\": <\"_Open\">}, [])>, "
              "<(2, {\"label\": <\"_More\">}, [<(3, {\"label\": <\"A__b & c\">}, [])>])>, "
              "<(4, {\"label\": <\"Stop Test\">}, [])>])");
    // Depth limits how far down the children go; a submenu can be asked for on its own.
    EXPECT_EQ(Describe(CallMenu("GetLayout", LayoutArguments(0, 1, {"children-display"})).get()),
              "3, (0, {\"children-display\": <\"submenu\">}, [<(1, {}, [])>, "
              "<(2, {\"children-display\": <\"submenu\">}, [])>, <(4, {}, [])>])");
    // Depth 0 returns the entry itself with an empty child list, although it has a child.
    EXPECT_EQ(Describe(CallMenu("GetLayout", LayoutArguments(2, 0, {"label"})).get()),
              "3, (2, {\"label\": <\"_More\">}, [])");
    EXPECT_EQ(Describe(CallMenu("GetLayout", LayoutArguments(99, -1, {})).get()),
              "error org.freedesktop.DBus.Error.InvalidArgs");

    MessagePtr group = CallMenu("GetGroupProperties", [](DBusMessageIter* iter) {
        DBusMessageIter ids;
        dbus_message_iter_open_container(iter, DBUS_TYPE_ARRAY, "i", &ids);
        // The ids are out of menu order and 99 does not exist. The reply follows the order asked
        // for and leaves the unknown id out, where GetLayout answers with an error.
        for (dbus_int32_t id : {4, 3, 99}) {
            dbus_message_iter_append_basic(&ids, DBUS_TYPE_INT32, &id);
        }
        dbus_message_iter_close_container(iter, &ids);
        DBusMessageIter names;
        // An empty list of names asks for all properties, so "enabled" is expected beside the
        // label.
        dbus_message_iter_open_container(iter, DBUS_TYPE_ARRAY, "s", &names);
        dbus_message_iter_close_container(iter, &names);
    });
    EXPECT_EQ(Describe(group.get()), "[(4, {\"label\": <\"Stop Test\">, \"enabled\": <false>}), "
                                     "(3, {\"label\": <\"A__b & c\">})]");
    EXPECT_EQ(Describe(CallMenu("GetProperty",
                                [](DBusMessageIter* iter) {
                                    dbus_int32_t id = 1;
                                    const char* name = "label";
                                    dbus_message_iter_append_basic(iter, DBUS_TYPE_INT32, &id);
                                    dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &name);
                                })
                           .get()),
              "<\"_Open\">");
    EXPECT_EQ(Property(kMenuInterface, "/MenuBar", "Version"), "<3>");
}

TEST_F(SniTest, ClickedEntriesGiveTheirCommand) {
    StartItem();
    struct Case {
        dbus_int32_t id;
        const char* eventId;
        const char* reply;
    };
    // An entry that cannot be clicked still gets an empty reply; only an id that does not exist is
    // an error.
    const Case cases[] = {
        {1, "clicked", ""},  // Open
        {8, "clicked", ""},  // Stop Test is disabled: nothing
        {3, "clicked", ""},  // a separator: nothing
        {4, "hovered", ""},  // not a click: nothing
        {0, "clicked", ""},  // the root: nothing
        {10, "clicked", ""}, // Exit
        {99, "clicked", "error org.freedesktop.DBus.Error.InvalidArgs"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(CallMenu("Event", EventArguments(c.id, c.eventId)).get()), c.reply)
            << c.id;
    }
    // Two commands for seven events: ids 1 and 10 gave theirs, and this exact list proves that the
    // other five gave none.
    EXPECT_EQ(m_events, (std::vector<std::string>{"command 32779", "command 32778"}));

    m_events.clear();
    m_item->SetMenu(MenuWithSubmenu());
    // Id 2 is the entry that opens the submenu and yields no command; id 3 inside it yields 77.
    EXPECT_EQ(Describe(CallMenu("Event", EventArguments(2, "clicked")).get()), "");
    EXPECT_EQ(Describe(CallMenu("Event", EventArguments(3, "clicked")).get()), "");
    MessagePtr group = CallMenu("EventGroup", [](DBusMessageIter* iter) {
        DBusMessageIter events;
        dbus_message_iter_open_container(iter, DBUS_TYPE_ARRAY, "(isvu)", &events);
        // Id 1 exists and 42 does not. The reply lists the ids that were not found, and the valid
        // event is still carried out.
        for (dbus_int32_t id : {1, 42}) {
            DBusMessageIter event;
            // A struct takes no signature here; libdbus checks the appended values against the
            // array's "(isvu)".
            dbus_message_iter_open_container(&events, DBUS_TYPE_STRUCT, nullptr, &event);
            EventArguments(id, "clicked")(&event);
            dbus_message_iter_close_container(&events, &event);
        }
        dbus_message_iter_close_container(iter, &events);
    });
    EXPECT_EQ(Describe(group.get()), "[42]");
    EXPECT_EQ(m_events, (std::vector<std::string>{"command 77", "command 32779"}));
}

TEST_F(SniTest, MenuAboutToShowLetsTheProgramRefreshIt) {
    StartItem();
    // Listening starts before the call, or the signal it causes could be missed.
    CSignalRecorder recorder(m_host);
    m_refreshMenu = true;
    // The sweep stopped since the menu was set: the check moves, the host is told to reload.
    EXPECT_EQ(Describe(CallMenu("AboutToShow", Ints({0})).get()), "true");
    // The reply alone does not show that the signal has arrived, so the loop runs on until it has.
    ASSERT_TRUE(m_loop.RunUntil([&] { return !recorder.Signals().empty(); }));
    // The arguments are the new revision, 3, and the parent whose children changed; 0 means the
    // whole menu.
    EXPECT_EQ(recorder.Signals(), (std::vector<std::string>{"LayoutUpdated 3, 0"}));
    // Unchecked, it keeps its check box.
    EXPECT_EQ(Describe(CallMenu("GetLayout", LayoutArguments(4, 0, {})).get()),
              "3, (4, {\"label\": <\"_Start\">, \"toggle-type\": <\"checkmark\">, "
              "\"toggle-state\": <0>}, [])");
    EXPECT_EQ(Describe(CallMenu("GetLayout", LayoutArguments(5, 0, {"toggle-state"})).get()),
              "3, (5, {\"toggle-state\": <1>}, [])");
    // Nothing changed the second time.
    EXPECT_EQ(Describe(CallMenu("AboutToShow", Ints({0})).get()), "false");
    // The program is asked on both calls, even though the second changed nothing.
    EXPECT_EQ(m_events, (std::vector<std::string>{"about to show", "about to show"}));
}

} // namespace
