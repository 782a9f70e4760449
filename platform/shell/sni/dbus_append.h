#pragma once

#include "platform/shell/sni/sni_types.h"

#include <cstdint>
#include <dbus/dbus.h>
#include <string>
#include <vector>

// Small writers for the values the icon and its menu send. libdbus reports only running out of
// memory here; a message that could not be built whole is dropped by the caller's send, so the
// results are not looked at one by one.
namespace sni {

void AppendString(DBusMessageIter* iter, const std::string& value);
void AppendObjectPath(DBusMessageIter* iter, const std::string& value);
void AppendInt32(DBusMessageIter* iter, std::int32_t value);
void AppendUint32(DBusMessageIter* iter, std::uint32_t value);
void AppendBool(DBusMessageIter* iter, bool value);
// a(iiay): each size with its pixels as A, R, G, B bytes.
void AppendPixmaps(DBusMessageIter* iter, const std::vector<SniPixmap>& pixmaps);

// A variant holding one value whose signature is given; fill writes the value.
template <typename Fill>
void AppendVariant(DBusMessageIter* iter, const char* signature, Fill fill) {
    DBusMessageIter variant;
    dbus_message_iter_open_container(iter, DBUS_TYPE_VARIANT, signature, &variant);
    fill(&variant);
    dbus_message_iter_close_container(iter, &variant);
}

// One {sv} entry of an a{sv} dictionary.
template <typename Fill>
void AppendDictEntry(DBusMessageIter* dict, const std::string& key, const char* signature,
                     Fill fill) {
    DBusMessageIter entry;
    dbus_message_iter_open_container(dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    AppendString(&entry, key);
    AppendVariant(&entry, signature, fill);
    dbus_message_iter_close_container(dict, &entry);
}

// Replies to a method call: an empty return, or an error with a name and text.
void ReplyEmpty(DBusConnection* connection, DBusMessage* call);
void ReplyError(DBusConnection* connection, DBusMessage* call, const char* name,
                const std::string& text);

} // namespace sni
