/*
 * Turns a Properties or Introspect call into one reply on the same connection. An object's message
 * handler offers each message to both public functions; the first that returns true has dealt with
 * it, and false leaves the message untouched for the next. Nothing is kept between calls: the
 * interface name, property names, value writer and XML come from the caller each time, so one
 * implementation can serve several objects.
 */
#include "platform/shell/sni/dbus_object.h"

#include "platform/shell/sni/dbus_append.h"

#include <algorithm>

namespace sni {

namespace {

constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

void AnswerGet(DBusConnection* connection, DBusMessage* message, const char* interfaceName,
               const std::vector<std::string>& names,
               const std::function<void(DBusMessageIter*, const std::string&)>& appendVariant) {
    // Both strings will point into message, which owns them: they are not freed here and must not
    // outlive it.
    const char* askedInterface = nullptr;
    const char* property = nullptr;
    if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &askedInterface,
                               DBUS_TYPE_STRING, &property, DBUS_TYPE_INVALID)) {
        ReplyError(connection, message, DBUS_ERROR_INVALID_ARGS, "expected (ss)");
        return;
    }
    // The name is checked before appendVariant runs, so the writer is never asked for a property
    // outside names.
    if (std::string(askedInterface) != interfaceName ||
        std::find(names.begin(), names.end(), property) == names.end()) {
        ReplyError(connection, message, DBUS_ERROR_UNKNOWN_PROPERTY,
                   std::string("no property ") + property);
        return;
    }
    // Null means libdbus ran out of memory; the call then goes unanswered but still counts as
    // handled.
    DBusMessage* reply = dbus_message_new_method_return(message);
    if (reply == nullptr) {
        return;
    }
    DBusMessageIter iter;
    dbus_message_iter_init_append(reply, &iter);
    // Must append exactly one variant, since Get's reply has the signature v.
    appendVariant(&iter, property);
    dbus_connection_send(connection, reply, nullptr);
    // Sending took its own reference, so ours is dropped here.
    dbus_message_unref(reply);
}

void AnswerGetAll(DBusConnection* connection, DBusMessage* message, const char* interfaceName,
                  const std::vector<std::string>& names,
                  const std::function<void(DBusMessageIter*, const std::string&)>& appendVariant) {
    const char* askedInterface = nullptr;
    if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &askedInterface,
                               DBUS_TYPE_INVALID)) {
        ReplyError(connection, message, DBUS_ERROR_INVALID_ARGS, "expected (s)");
        return;
    }
    DBusMessage* reply = dbus_message_new_method_return(message);
    if (reply == nullptr) {
        return;
    }
    DBusMessageIter iter;
    DBusMessageIter dict;
    dbus_message_iter_init_append(reply, &iter);
    // The element type is given up front, so a reply without entries is still a valid a{sv}.
    dbus_message_iter_open_container(&iter, DBUS_TYPE_ARRAY, "{sv}", &dict);
    // An interface we do not have has no properties, which is an empty answer, not an error.
    if (std::string(askedInterface) == interfaceName || askedInterface[0] == '\0') {
        for (const std::string& name : names) {
            DBusMessageIter entry;
            // A dict entry takes no signature; it must receive exactly a key and then a value, and
            // be closed before the next one opens.
            dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
            AppendString(&entry, name);
            appendVariant(&entry, name);
            dbus_message_iter_close_container(&dict, &entry);
        }
    }
    dbus_message_iter_close_container(&iter, &dict);
    dbus_connection_send(connection, reply, nullptr);
    dbus_message_unref(reply);
}

} // namespace

// True also covers calls answered with an error, so the caller must not reply a second time.
bool AnswerPropertiesCall(
    DBusConnection* connection, DBusMessage* message, const char* interfaceName,
    const std::vector<std::string>& names,
    const std::function<void(DBusMessageIter*, const std::string&)>& appendVariant) {
    if (dbus_message_is_method_call(message, kProperties, "Get")) {
        AnswerGet(connection, message, interfaceName, names, appendVariant);
    } else if (dbus_message_is_method_call(message, kProperties, "GetAll")) {
        AnswerGetAll(connection, message, interfaceName, names, appendVariant);
    } else if (dbus_message_is_method_call(message, kProperties, "Set")) {
        ReplyError(connection, message, DBUS_ERROR_PROPERTY_READ_ONLY, "read-only");
    } else {
        return false;
    }
    return true;
}

bool AnswerIntrospect(DBusConnection* connection, DBusMessage* message, const char* xml) {
    if (!dbus_message_is_method_call(message, DBUS_INTERFACE_INTROSPECTABLE, "Introspect")) {
        return false;
    }
    DBusMessage* reply = dbus_message_new_method_return(message);
    if (reply != nullptr) {
        // libdbus wants the address of the string pointer and copies the text into the reply.
        dbus_message_append_args(reply, DBUS_TYPE_STRING, &xml, DBUS_TYPE_INVALID);
        dbus_connection_send(connection, reply, nullptr);
        dbus_message_unref(reply);
    }
    return true;
}

} // namespace sni
