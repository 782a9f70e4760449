/*
 * Publishes a popup menu on the session bus, so that a panel can draw it and send back what the
 * user chose. SetMenu flattens the entry tree into m_nodes, where an entry's index is the id the
 * host sees, and raises m_revision when the content differs. Incoming messages pass from OnMessage
 * to Handle, which picks a handler by method name; the handlers read their answers from m_nodes.
 * Clicks go out through m_callbacks, as does the notice that the menu is about to open, and that
 * callback may replace the menu before the handler answers.
 */
#include "platform/shell/sni/dbus_menu_exporter.h"

#include "platform/shell/sni/dbus_append.h"
#include "platform/shell/sni/dbus_object.h"
#include "platform/shell/sni/introspection.h"
#include "platform/shell/sni/menu_label.h"

namespace {

constexpr const char* kMenuInterface = "com.canonical.dbusmenu";
constexpr std::uint32_t kProtocolVersion = 3;

// Copies the strings, so the caller can free the libdbus array straight after. An empty set later
// means no filter, which is how a host asks for every property.
std::set<std::string> NameSet(char** names, int count) {
    std::set<std::string> set;
    for (int i = 0; i < count; ++i) {
        set.insert(names[i]);
    }
    return set;
}

// The connection holds its own reference while the message is queued, so ours is dropped at once.
// A null message, which libdbus gives when memory runs out, is passed over.
void SendAndRelease(DBusConnection* connection, DBusMessage* message) {
    if (message != nullptr) {
        dbus_connection_send(connection, message, nullptr);
        dbus_message_unref(message);
    }
}

} // namespace

// Registers this object as the handler's user data, so it must stay at the same address for as
// long as the path is registered. A menu set before this call is kept and can be read afterwards;
// it just sends no signal.
bool CDBusMenuExporter::Export(DBusConnection* connection, const std::string& path) {
    static const DBusObjectPathVTable vtable = {
        nullptr, &CDBusMenuExporter::OnMessage, nullptr, nullptr, nullptr, nullptr};
    m_connection = connection;
    m_path = path;
    return dbus_connection_register_object_path(connection, path.c_str(), &vtable, this);
}

// Numbers the entries depth first. For A, B with children C and D, then E, the ids are A 1, B 2, C
// 3, D 4, E 5, and the root's children are 1, 2 and 5. The parent must already be in m_nodes.
void CDBusMenuExporter::AddNodes(const std::vector<SniMenuItem>& entries, int parent) {
    for (const SniMenuItem& entry : entries) {
        int id = static_cast<int>(m_nodes.size());
        Node node;
        node.item = entry;
        // The tree is kept as ids in the node's own children list, so the copied subtree would
        // only be a duplicate.
        node.item.children.clear();
        m_nodes.push_back(std::move(node));
        // The parent is looked up by index after the push, because growing the vector may move the
        // nodes and leave an earlier reference dangling.
        m_nodes[static_cast<std::size_t>(parent)].children.push_back(id);
        AddNodes(entry.children, id);
    }
}

void CDBusMenuExporter::SetMenu(const std::vector<SniMenuItem>& entries) {
    // An unchanged menu keeps its ids and revision, so the host's copy stays valid and no signal
    // goes out. The handlers for AboutToShow rely on this to tell whether a refresh changed
    // anything.
    if (entries == m_entries) {
        return;
    }
    m_entries = entries;
    // Node 0 is the root, which stands for the menu itself and has no entry behind it. It has to
    // exist before AddNodes hangs the top level under it.
    m_nodes.assign(1, Node{});
    AddNodes(entries, 0);
    ++m_revision;
    if (m_connection == nullptr) {
        return;
    }
    DBusMessage* signal = dbus_message_new_signal(m_path.c_str(), kMenuInterface, "LayoutUpdated");
    if (signal != nullptr) {
        dbus_uint32_t revision = m_revision;
        // Parent 0 tells the host to read the whole tree again, which is needed because a change
        // can renumber every entry after it.
        dbus_int32_t parent = 0;
        dbus_message_append_args(signal, DBUS_TYPE_UINT32, &revision, DBUS_TYPE_INT32, &parent,
                                 DBUS_TYPE_INVALID);
    }
    SendAndRelease(m_connection, signal);
}

// Properties equal to their documented defaults are left out, as the protocol intends.
std::vector<CDBusMenuExporter::Property> CDBusMenuExporter::PropertiesOf(int id) const {
    // The index is not checked here; callers test the id with IsNode first or take it from
    // m_nodes.
    const Node& node = m_nodes[static_cast<std::size_t>(id)];
    std::vector<Property> properties;
    // A separator needs its type and nothing more, so any text or state in the item is not sent.
    if (id != 0 && node.item.separator) {
        properties.push_back({"type", 's', "separator", 0});
        return properties;
    }
    if (id != 0) {
        properties.push_back({"label", 's', MenuLabelFromText(node.item.text), 0});
        if (!node.item.enabled) {
            properties.push_back({"enabled", 'b', "", 0});
        }
        // An entry that can be ticked but is not still gets toggle-state 0, so the host can draw
        // an empty box. A ticked entry counts as one even when checkable is not set.
        if (node.item.checked || node.item.checkable) {
            properties.push_back({"toggle-type", 's', "checkmark", 0});
            properties.push_back({"toggle-state", 'i', "", node.item.checked ? 1 : 0});
        }
        if (node.item.isDefault) {
            // Vendor properties carry the "x-<vendor>-" prefix; hosts that know none pass it by.
            properties.push_back({"x-veltrane-default", 'b', "", 1});
        }
    }
    // The root is marked as a submenu even when it is empty; any other entry is one only when it
    // has children.
    if (!node.children.empty() || id == 0) {
        properties.push_back({"children-display", 's', "submenu", 0});
    }
    return properties;
}

// Writes the a{sv} dictionary shared by the layout and group replies. With only holding "label", a
// disabled entry sends its label and leaves out enabled. The dictionary is written even when
// nothing passes the filter, since the reply's signature requires it.
void CDBusMenuExporter::AppendProperties(DBusMessageIter* iter, int id,
                                         const std::set<std::string>& only) const {
    DBusMessageIter dict;
    dbus_message_iter_open_container(iter, DBUS_TYPE_ARRAY, "{sv}", &dict);
    for (const Property& property : PropertiesOf(id)) {
        if (!only.empty() && only.count(property.name) == 0) {
            continue;
        }
        // The type letter doubles as a one-character D-Bus signature. The array lives on the
        // stack, which is enough because the entry is written in full before the call returns.
        const char signature[] = {property.type, '\0'};
        sni::AppendDictEntry(&dict, property.name, signature, [&](DBusMessageIter* value) {
            if (property.type == 's') {
                sni::AppendString(value, property.text);
            } else if (property.type == 'b') {
                sni::AppendBool(value, property.number != 0);
            } else {
                sni::AppendInt32(value, property.number);
            }
        });
    }
    dbus_message_iter_close_container(iter, &dict);
}

// (ia{sv}av): the entry, its properties, and its children to depth levels (-1: all).
void CDBusMenuExporter::AppendLayout(DBusMessageIter* iter, int id, int depth,
                                     const std::set<std::string>& only) const {
    DBusMessageIter layout;
    DBusMessageIter children;
    dbus_message_iter_open_container(iter, DBUS_TYPE_STRUCT, nullptr, &layout);
    sni::AppendInt32(&layout, id);
    AppendProperties(&layout, id, only);
    dbus_message_iter_open_container(&layout, DBUS_TYPE_ARRAY, "v", &children);
    // At depth 0 the children array is still opened and closed, but stays empty, because the
    // struct must have all three members.
    if (depth != 0) {
        for (int child : m_nodes[static_cast<std::size_t>(id)].children) {
            sni::AppendVariant(&children, "(ia{sv}av)", [&](DBusMessageIter* variant) {
                // Each level takes one off: depth 2 gives the children and their children, which
                // are reached with depth 0 and list none of their own. A negative depth is passed
                // on unchanged and so never runs out.
                AppendLayout(variant, child, depth < 0 ? depth : depth - 1, only);
            });
        }
    }
    dbus_message_iter_close_container(&layout, &children);
    dbus_message_iter_close_container(iter, &layout);
}

void CDBusMenuExporter::AnswerMenuProperty(DBusMessageIter* iter, const std::string& name) const {
    if (name == "Version") {
        sni::AppendVariant(iter, "u",
                           [](DBusMessageIter* v) { sni::AppendUint32(v, kProtocolVersion); });
    } else if (name == "TextDirection") {
        sni::AppendVariant(iter, "s", [](DBusMessageIter* v) { sni::AppendString(v, "ltr"); });
    } else if (name == "Status") {
        sni::AppendVariant(iter, "s", [](DBusMessageIter* v) { sni::AppendString(v, "normal"); });
    } else {
        // This branch serves IconThemePath, the one name in kNames without a test of its own. It
        // answers with an empty list of strings.
        sni::AppendVariant(iter, "as", [](DBusMessageIter* v) {
            DBusMessageIter none;
            dbus_message_iter_open_container(v, DBUS_TYPE_ARRAY, "s", &none);
            dbus_message_iter_close_container(v, &none);
        });
    }
}

// libdbus calls a plain function, so this static one turns the pointer registered in Export back
// into the object.
DBusHandlerResult CDBusMenuExporter::OnMessage(DBusConnection*, DBusMessage* message, void* self) {
    return static_cast<CDBusMenuExporter*>(self)->Handle(message);
}

// Tries the menu's own methods first, then the standard property and introspection calls. A known
// method counts as handled even when its handler replies with an error; anything else is left for
// libdbus to deal with.
DBusHandlerResult CDBusMenuExporter::Handle(DBusMessage* message) {
    using Handler = void (CDBusMenuExporter::*)(DBusMessage*);
    static const std::pair<const char*, Handler> kMethods[] = {
        {"GetLayout", &CDBusMenuExporter::OnGetLayout},
        {"GetGroupProperties", &CDBusMenuExporter::OnGetGroupProperties},
        {"GetProperty", &CDBusMenuExporter::OnGetProperty},
        {"Event", &CDBusMenuExporter::OnEvent},
        {"EventGroup", &CDBusMenuExporter::OnEventGroup},
        {"AboutToShow", &CDBusMenuExporter::OnAboutToShow},
        {"AboutToShowGroup", &CDBusMenuExporter::OnAboutToShowGroup},
    };
    for (const auto& [name, handler] : kMethods) {
        if (dbus_message_is_method_call(message, kMenuInterface, name)) {
            (this->*handler)(message);
            return DBUS_HANDLER_RESULT_HANDLED;
        }
    }
    static const std::vector<std::string> kNames = {"Version", "TextDirection", "Status",
                                                    "IconThemePath"};
    if (sni::AnswerPropertiesCall(m_connection, message, kMenuInterface, kNames,
                                  [this](DBusMessageIter* iter, const std::string& name) {
                                      AnswerMenuProperty(iter, name);
                                  }) ||
        sni::AnswerIntrospect(m_connection, message, kMenuIntrospection)) {
        return DBUS_HANDLER_RESULT_HANDLED;
    }
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

// The reply carries the revision together with the layout, so the host can tell which
// LayoutUpdated signal it corresponds to.
void CDBusMenuExporter::OnGetLayout(DBusMessage* message) {
    dbus_int32_t parent = 0;
    dbus_int32_t depth = 0;
    char** names = nullptr;
    int count = 0;
    if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_INT32, &parent, DBUS_TYPE_INT32, &depth,
                               DBUS_TYPE_ARRAY, DBUS_TYPE_STRING, &names, &count,
                               DBUS_TYPE_INVALID)) {
        sni::ReplyError(m_connection, message, DBUS_ERROR_INVALID_ARGS, "expected (iias)");
        return;
    }
    std::set<std::string> only = NameSet(names, count);
    // libdbus allocates string arrays for the caller, who must free them. When reading the
    // arguments fails there is nothing to free, so the early return above is enough.
    dbus_free_string_array(names);
    // The id comes from the host and may belong to an older menu. It is used as an index into
    // m_nodes, so it has to be checked before AppendLayout.
    if (!IsNode(parent)) {
        sni::ReplyError(m_connection, message, DBUS_ERROR_INVALID_ARGS, "no such entry");
        return;
    }
    DBusMessage* reply = dbus_message_new_method_return(message);
    if (reply != nullptr) {
        DBusMessageIter iter;
        dbus_message_iter_init_append(reply, &iter);
        sni::AppendUint32(&iter, m_revision);
        AppendLayout(&iter, parent, depth, only);
    }
    SendAndRelease(m_connection, reply);
}

// The two arrays are owned differently: ids points into the message and must not be freed, while
// names is allocated for us and must be.
void CDBusMenuExporter::OnGetGroupProperties(DBusMessage* message) {
    dbus_int32_t* ids = nullptr;
    int idCount = 0;
    char** names = nullptr;
    int nameCount = 0;
    if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_ARRAY, DBUS_TYPE_INT32, &ids, &idCount,
                               DBUS_TYPE_ARRAY, DBUS_TYPE_STRING, &names, &nameCount,
                               DBUS_TYPE_INVALID)) {
        sni::ReplyError(m_connection, message, DBUS_ERROR_INVALID_ARGS, "expected (aias)");
        return;
    }
    std::set<std::string> only = NameSet(names, nameCount);
    dbus_free_string_array(names);
    // No ids asks for every entry.
    std::vector<int> wanted(ids, ids + idCount);
    if (wanted.empty()) {
        for (std::size_t id = 0; id < m_nodes.size(); ++id) {
            wanted.push_back(static_cast<int>(id));
        }
    }
    DBusMessage* reply = dbus_message_new_method_return(message);
    if (reply != nullptr) {
        DBusMessageIter iter;
        DBusMessageIter array;
        dbus_message_iter_init_append(reply, &iter);
        dbus_message_iter_open_container(&iter, DBUS_TYPE_ARRAY, "(ia{sv})", &array);
        for (int id : wanted) {
            // One unknown id does not fail the whole call; it is left out and the others are
            // answered. Asking for 1 and 99 in a menu of five nodes returns entry 1 alone.
            if (!IsNode(id)) {
                continue;
            }
            DBusMessageIter entry;
            dbus_message_iter_open_container(&array, DBUS_TYPE_STRUCT, nullptr, &entry);
            sni::AppendInt32(&entry, id);
            AppendProperties(&entry, id, only);
            dbus_message_iter_close_container(&array, &entry);
        }
        dbus_message_iter_close_container(&iter, &array);
    }
    SendAndRelease(m_connection, reply);
}

void CDBusMenuExporter::OnGetProperty(DBusMessage* message) {
    dbus_int32_t id = 0;
    const char* name = nullptr;
    if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_INT32, &id, DBUS_TYPE_STRING, &name,
                               DBUS_TYPE_INVALID) ||
        !IsNode(id)) {
        sni::ReplyError(m_connection, message, DBUS_ERROR_INVALID_ARGS, "no such entry");
        return;
    }
    // Searches the same list that feeds GetLayout, so both calls give the same value for a
    // property.
    for (const Property& property : PropertiesOf(id)) {
        if (property.name != name) {
            continue;
        }
        DBusMessage* reply = dbus_message_new_method_return(message);
        if (reply != nullptr) {
            DBusMessageIter iter;
            dbus_message_iter_init_append(reply, &iter);
            const char signature[] = {property.type, '\0'};
            sni::AppendVariant(&iter, signature, [&](DBusMessageIter* value) {
                if (property.type == 's') {
                    sni::AppendString(value, property.text);
                } else if (property.type == 'b') {
                    sni::AppendBool(value, property.number != 0);
                } else {
                    sni::AppendInt32(value, property.number);
                }
            });
        }
        SendAndRelease(m_connection, reply);
        return;
    }
    sni::ReplyError(m_connection, message, DBUS_ERROR_INVALID_ARGS, "no such property");
}

// Returns whether the entry exists. Only a click on an enabled command entry does anything;
// "opened", "closed" and "hovered" need no answer from us.
bool CDBusMenuExporter::Deliver(int id, const std::string& eventId) {
    if (!IsNode(id)) {
        return false;
    }
    const Node& node = m_nodes[static_cast<std::size_t>(id)];
    // The root, separators, submenus and disabled entries carry no command. A host may still send
    // a click for one of them, for instance when the entry was disabled after the host read the
    // layout.
    bool command = id != 0 && !node.item.separator && node.children.empty() && node.item.enabled;
    if (eventId == "clicked" && command && m_callbacks.menuCommand) {
        m_callbacks.menuCommand(node.item.commandId);
    }
    return true;
}

// Reads the arguments with an iterator, since the third is a variant, which dbus_message_get_args
// cannot extract. Only the id and the event name are used; the event's data and timestamp are not
// read.
void CDBusMenuExporter::OnEvent(DBusMessage* message) {
    DBusMessageIter iter;
    dbus_int32_t id = 0;
    const char* eventId = nullptr;
    if (!dbus_message_iter_init(message, &iter) ||
        dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_INT32) {
        sni::ReplyError(m_connection, message, DBUS_ERROR_INVALID_ARGS, "expected (isvu)");
        return;
    }
    dbus_message_iter_get_basic(&iter, &id);
    if (!dbus_message_iter_next(&iter) ||
        dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_STRING) {
        sni::ReplyError(m_connection, message, DBUS_ERROR_INVALID_ARGS, "expected (isvu)");
        return;
    }
    dbus_message_iter_get_basic(&iter, &eventId);
    if (!IsNode(id)) {
        sni::ReplyError(m_connection, message, DBUS_ERROR_INVALID_ARGS, "no such entry");
        return;
    }
    // The host hears back before the program acts on the command, which may take a while.
    sni::ReplyEmpty(m_connection, message);
    Deliver(id, eventId);
}

// Works in three passes: collect the events, reply with the ids that match no entry, then deliver.
// The reply goes ahead of the commands for the same reason as in OnEvent.
void CDBusMenuExporter::OnEventGroup(DBusMessage* message) {
    DBusMessageIter iter;
    DBusMessageIter array;
    std::vector<std::pair<int, std::string>> events;
    if (dbus_message_iter_init(message, &iter) &&
        dbus_message_iter_get_arg_type(&iter) == DBUS_TYPE_ARRAY) {
        dbus_message_iter_recurse(&iter, &array);
        while (dbus_message_iter_get_arg_type(&array) == DBUS_TYPE_STRUCT) {
            DBusMessageIter event;
            dbus_message_iter_recurse(&array, &event);
            // Ids start at 0, so -1 names no entry. A struct that lacks the expected fields keeps
            // these values and does not stop the rest of the group from being read.
            dbus_int32_t id = -1;
            const char* eventId = "";
            if (dbus_message_iter_get_arg_type(&event) == DBUS_TYPE_INT32) {
                dbus_message_iter_get_basic(&event, &id);
                if (dbus_message_iter_next(&event) &&
                    dbus_message_iter_get_arg_type(&event) == DBUS_TYPE_STRING) {
                    dbus_message_iter_get_basic(&event, &eventId);
                }
            }
            events.emplace_back(id, eventId);
            dbus_message_iter_next(&array);
        }
    }
    std::vector<int> unknown;
    for (const auto& [id, eventId] : events) {
        if (!IsNode(id)) {
            unknown.push_back(id);
        }
    }
    DBusMessage* reply = dbus_message_new_method_return(message);
    if (reply != nullptr) {
        const dbus_int32_t* first = unknown.data();
        dbus_message_append_args(reply, DBUS_TYPE_ARRAY, DBUS_TYPE_INT32, &first,
                                 static_cast<int>(unknown.size()), DBUS_TYPE_INVALID);
    }
    SendAndRelease(m_connection, reply);
    // Deliver checks each id again, because a command run earlier in this loop may have replaced
    // the menu and left fewer nodes.
    for (const auto& [id, eventId] : events) {
        Deliver(id, eventId);
    }
}

// The program refreshes its popup as it opens; whether that changed anything tells the host
// to read the layout again.
void CDBusMenuExporter::OnAboutToShow(DBusMessage* message) {
    dbus_int32_t id = 0;
    if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_INT32, &id, DBUS_TYPE_INVALID) ||
        !IsNode(id)) {
        sni::ReplyError(m_connection, message, DBUS_ERROR_INVALID_ARGS, "no such entry");
        return;
    }
    // The revision must be read before the callback. If the program calls SetMenu with a different
    // menu inside it, the number moves on; if it sets an equal menu, it does not. Unlike in
    // OnEvent, the reply has to wait for the callback, since it carries the outcome.
    std::uint32_t before = m_revision;
    if (m_callbacks.menuAboutToShow) {
        m_callbacks.menuAboutToShow();
    }
    dbus_bool_t changed = m_revision != before;
    DBusMessage* reply = dbus_message_new_method_return(message);
    if (reply != nullptr) {
        dbus_message_append_args(reply, DBUS_TYPE_BOOLEAN, &changed, DBUS_TYPE_INVALID);
    }
    SendAndRelease(m_connection, reply);
}

void CDBusMenuExporter::OnAboutToShowGroup(DBusMessage* message) {
    dbus_int32_t* ids = nullptr;
    int count = 0;
    if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_ARRAY, DBUS_TYPE_INT32, &ids, &count,
                               DBUS_TYPE_INVALID)) {
        sni::ReplyError(m_connection, message, DBUS_ERROR_INVALID_ARGS, "expected (ai)");
        return;
    }
    std::vector<int> asked(ids, ids + count);
    std::uint32_t before = m_revision;
    // The callback runs once for the whole group, as it takes no id and refreshes the menu as a
    // whole.
    if (m_callbacks.menuAboutToShow) {
        m_callbacks.menuAboutToShow();
    }
    std::vector<int> updated;
    std::vector<int> unknown;
    // The ids are checked after the refresh, so they are judged against the new menu. If the
    // refresh changed it to five nodes, asking for 0, 2 and 99 gives 0 and 2 as updated and 99 as
    // unknown; had nothing changed, the updated list would be empty.
    for (int id : asked) {
        if (!IsNode(id)) {
            unknown.push_back(id);
        } else if (m_revision != before) {
            updated.push_back(id);
        }
    }
    DBusMessage* reply = dbus_message_new_method_return(message);
    if (reply != nullptr) {
        const dbus_int32_t* firstUpdated = updated.data();
        const dbus_int32_t* firstUnknown = unknown.data();
        dbus_message_append_args(reply, DBUS_TYPE_ARRAY, DBUS_TYPE_INT32, &firstUpdated,
                                 static_cast<int>(updated.size()), DBUS_TYPE_ARRAY, DBUS_TYPE_INT32,
                                 &firstUnknown, static_cast<int>(unknown.size()),
                                 DBUS_TYPE_INVALID);
    }
    SendAndRelease(m_connection, reply);
}
