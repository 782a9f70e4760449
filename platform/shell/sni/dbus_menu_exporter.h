#pragma once

#include "platform/shell/sni/sni_types.h"

#include <cstdint>
#include <dbus/dbus.h>
#include <set>
#include <string>
#include <vector>

// Exports a popup as a com.canonical.dbusmenu object, for hosts that draw the icon's menu
// themselves. Entries are numbered in tree order (the root is 0, then its entries depth
// first), so a menu refreshed with the same shape keeps its numbers. A "clicked" event on an
// enabled entry gives its command through the callbacks; the host learns of every change of
// the menu from LayoutUpdated and asks for the layout again.
class CDBusMenuExporter {
public:
    explicit CDBusMenuExporter(const SniCallbacks& callbacks) : m_callbacks(callbacks) {}
    CDBusMenuExporter(const CDBusMenuExporter&) = delete;
    CDBusMenuExporter& operator=(const CDBusMenuExporter&) = delete;

    bool Export(DBusConnection* connection, const std::string& path);
    // Replaces the entries; a menu equal to the current one changes nothing.
    void SetMenu(const std::vector<SniMenuItem>& entries);
    std::uint32_t Revision() const { return m_revision; }

private:
    struct Node {
        SniMenuItem item; // without its children, which are nodes of their own
        std::vector<int> children;
    };
    struct Property {
        std::string name;
        char type; // 's', 'b' or 'i'
        std::string text;
        int number;
    };

    static DBusHandlerResult OnMessage(DBusConnection* connection, DBusMessage* message,
                                       void* self);
    DBusHandlerResult Handle(DBusMessage* message);
    void AddNodes(const std::vector<SniMenuItem>& entries, int parent);
    bool IsNode(int id) const { return id >= 0 && static_cast<std::size_t>(id) < m_nodes.size(); }
    std::vector<Property> PropertiesOf(int id) const;
    void AppendProperties(DBusMessageIter* iter, int id, const std::set<std::string>& only) const;
    void AppendLayout(DBusMessageIter* iter, int id, int depth,
                      const std::set<std::string>& only) const;
    void AnswerMenuProperty(DBusMessageIter* iter, const std::string& name) const;
    bool Deliver(int id, const std::string& eventId);

    void OnGetLayout(DBusMessage* message);
    void OnGetGroupProperties(DBusMessage* message);
    void OnGetProperty(DBusMessage* message);
    void OnEvent(DBusMessage* message);
    void OnEventGroup(DBusMessage* message);
    void OnAboutToShow(DBusMessage* message);
    void OnAboutToShowGroup(DBusMessage* message);

    const SniCallbacks& m_callbacks;
    DBusConnection* m_connection = nullptr;
    std::string m_path;
    std::vector<SniMenuItem> m_entries;
    std::vector<Node> m_nodes{Node{}};
    std::uint32_t m_revision = 1;
};
