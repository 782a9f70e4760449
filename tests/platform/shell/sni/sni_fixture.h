/*
 * Puts a status notifier item, a watcher and a host connection on one session bus and lets a
 * single loop serve all three. SetUp hands the loop their descriptors and dispatch functions, and
 * StartItem later creates the item and gives it a menu. Calls then go from the host to the item's
 * bus name, and the replies come back as text from Describe. What the item passes on to the
 * program ends up as strings in m_events, in order of arrival, so a test can compare both the
 * answers and the effects.
 */
#pragma once

#include "bus_test_support.h"
#include "platform/shell/sni/status_notifier_item.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A panel's watcher, a host connection that calls the icon as a panel would, and the icon of
// the tray popup the program shows, all driven by one loop on the test's thread.
class SniTest : public testing::Test {
protected:
    static constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
    static constexpr const char* kMenuInterface = "com.canonical.dbusmenu";

    void SetUp() override {
        ASSERT_TRUE(m_host.IsOpen()) << "no session bus";
        m_loop.Add(m_host);
        m_loop.Add([this] { return m_watcher.Fd(); }, [this] { m_watcher.Dispatch(); });
        // These are callables rather than fixed values because m_item is still null when SetUp
        // runs and a test may reset it again. Without an item the descriptor is -1 and dispatching
        // does nothing.
        m_loop.Add([this] { return m_item ? m_item->PollFd() : -1; },
                   [this] {
                       if (m_item) {
                           m_item->Dispatch();
                       }
                   });
    }

    // The pixels have four different bytes, so a wrong byte order shows up in the reply:
    // 0x01020304 has to read back as 01020304, not 04030201. The second icon is two pixels wide,
    // which also checks the order of the pixels.
    static SniItemData Data() {
        SniItemData data;
        data.id = "kestrune";
        data.title = "Veltrane";
        data.toolTipTitle = "Veltrane";
        data.icons = {SniPixmap{1, 1, {0x01020304}}, SniPixmap{2, 1, {0xFF102030, 0x80FFFFFF}}};
        return data;
    }

    // The fourth value of a row is its check state: with sweeping true "&Start" is checked and
    // "S&top" is not, and with false it is the other way round.
    static std::vector<SniMenuItem> TrayMenu(bool sweeping) {
        std::vector<SniMenuItem> menu = {
            {32779, "&Open", true, false, true, false, {}},
            {57664, "&About Veltrane...", true, false, false, false, {}},
            {0, "", true, false, false, true, {}},
            {131, "&Start", true, sweeping, false, false, {}},
            {132, "S&top", true, !sweeping, false, false, {}},
            {0, "", true, false, false, true, {}},
            {3, "Test Sound", true, false, false, false, {}},
            {4, "Stop Test", false, false, false, false, {}},
            {0, "", true, false, false, true, {}},
            {32778, "E&xit", true, false, false, false, {}},
        };
        // Indexes 3 and 4 are "&Start" and "S&top", counting the separator at 2. A row inserted
        // above them shifts both.
        menu[3].checkable = true;
        menu[4].checkable = true;
        return menu;
    }

    SniCallbacks Callbacks() {
        SniCallbacks callbacks;
        callbacks.activate = [this](int x, int y) { m_events.push_back(Click("activate", x, y)); };
        callbacks.contextMenu = [this](int x, int y) {
            m_events.push_back(Click("context", x, y));
        };
        callbacks.secondaryActivate = [this](int x, int y) {
            m_events.push_back(Click("secondary", x, y));
        };
        callbacks.menuCommand = [this](unsigned int command) {
            m_events.push_back("command " + std::to_string(command));
        };
        callbacks.menuAboutToShow = [this] {
            m_events.push_back("about to show");
            // Replaces the menu from inside the item's own callback. StartItem installed
            // TrayMenu(true), so a menu with "S&top" checked can only come from this refresh.
            if (m_refreshMenu) {
                m_item->SetMenu(TrayMenu(false));
            }
        };
        return callbacks;
    }

    static std::string Click(const char* what, int x, int y) {
        return std::string(what) + " " + std::to_string(x) + "," + std::to_string(y);
    }

    // Has to return void, since ASSERT_TRUE leaves the function with a plain return. No watcher
    // needs to be running yet.
    void StartItem() {
        m_item = std::make_unique<CStatusNotifierItem>(Data(), Callbacks());
        ASSERT_TRUE(m_item->Start());
        m_item->SetMenu(TrayMenu(true));
    }

    // Waits until both sides agree: the item says it is registered, and the newest entry at this
    // particular watcher carries its bus name. The empty check must come before back().
    bool RegisteredWith(const CTestWatcher& watcher) {
        return m_loop.RunUntil([&] {
            return m_item->IsRegistered() && !watcher.Registrations().empty() &&
                   watcher.Registrations().back().service == m_item->BusName();
        });
    }

    // Goes through m_loop because the item answers on this same thread: a call that simply blocked
    // would keep the item from ever being dispatched. Leaving out arguments sends a call with an
    // empty body.
    MessagePtr CallItem(const char* interfaceName, const char* method,
                        const std::function<void(DBusMessageIter*)>& arguments = {}) {
        return Call(m_loop, m_host, m_item->BusName(), CStatusNotifierItem::kObjectPath,
                    interfaceName, method, arguments);
    }

    MessagePtr CallMenu(const char* method,
                        const std::function<void(DBusMessageIter*)>& arguments = {}) {
        return Call(m_loop, m_host, m_item->BusName(), "/MenuBar", kMenuInterface, method,
                    arguments);
    }

    // Get takes the interface first and the property name second. The result is text, such as
    // <"Active"> for a value or "error " and the error name for a refusal.
    std::string Property(const char* interfaceName, const std::string& path, const char* name) {
        MessagePtr reply =
            Call(m_loop, m_host, m_item->BusName(), path, "org.freedesktop.DBus.Properties", "Get",
                 [&](DBusMessageIter* iter) {
                     const char* i = interfaceName;
                     dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &i);
                     dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &name);
                 });
        return Describe(reply.get());
    }

    CTestLoop m_loop;
    CTestPeer m_host;
    CTestWatcher m_watcher;
    std::unique_ptr<CStatusNotifierItem> m_item;
    std::vector<std::string> m_events;
    bool m_refreshMenu = false;
};

// Writers for method arguments.
inline std::function<void(DBusMessageIter*)> Ints(std::vector<dbus_int32_t> values) {
    // Captures the values by copy, as the writer runs after Ints has returned. Ints({10, 20})
    // appends 10, then 20.
    return [values](DBusMessageIter* iter) {
        for (dbus_int32_t value : values) {
            dbus_message_iter_append_basic(iter, DBUS_TYPE_INT32, &value);
        }
    };
}
