/*
 * Wraps libdbus calls so that icon and menu code can write typed values into a message and answer
 * method calls. The writers advance an append iterator owned by the caller, so values land in the
 * order of the calls, and that order must match the signature of the message or open container.
 * The two reply functions build, send and release a whole message themselves.
 */
#include "platform/shell/sni/dbus_append.h"

namespace sni {

// libdbus takes the address of the char pointer, not the text itself, and copies the text into the
// message, so value need not outlive the call.
void AppendString(DBusMessageIter* iter, const std::string& value) {
    const char* text = value.c_str();
    dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &text);
}

void AppendObjectPath(DBusMessageIter* iter, const std::string& value) {
    const char* text = value.c_str();
    dbus_message_iter_append_basic(iter, DBUS_TYPE_OBJECT_PATH, &text);
}

void AppendInt32(DBusMessageIter* iter, std::int32_t value) {
    dbus_int32_t wire = value;
    dbus_message_iter_append_basic(iter, DBUS_TYPE_INT32, &wire);
}

void AppendUint32(DBusMessageIter* iter, std::uint32_t value) {
    dbus_uint32_t wire = value;
    dbus_message_iter_append_basic(iter, DBUS_TYPE_UINT32, &wire);
}

void AppendBool(DBusMessageIter* iter, bool value) {
    // A D-Bus boolean is 32 bits wide in memory; passing the address of a one-byte bool would make
    // libdbus read past it.
    dbus_bool_t wire = value ? TRUE : FALSE;
    dbus_message_iter_append_basic(iter, DBUS_TYPE_BOOLEAN, &wire);
}

void AppendPixmaps(DBusMessageIter* iter, const std::vector<SniPixmap>& pixmaps) {
    DBusMessageIter array;
    dbus_message_iter_open_container(iter, DBUS_TYPE_ARRAY, "(iiay)", &array);
    for (const SniPixmap& pixmap : pixmaps) {
        std::size_t count =
            static_cast<std::size_t>(pixmap.width) * static_cast<std::size_t>(pixmap.height);
        // A size whose pixel count does not match is left out alone and the rest still go. A
        // negative side makes count wrap, but the sign tests reject it before count is used.
        if (pixmap.width <= 0 || pixmap.height <= 0 || pixmap.argb.size() != count) {
            continue;
        }
        std::vector<unsigned char> bytes;
        bytes.reserve(count * 4);
        for (std::uint32_t pixel : pixmap.argb) {
            // Shifting fixes the byte order whatever the machine's own: 0x80FF0000 goes out as 80,
            // FF, 00, 00.
            bytes.push_back(static_cast<unsigned char>(pixel >> 24));
            bytes.push_back(static_cast<unsigned char>(pixel >> 16));
            bytes.push_back(static_cast<unsigned char>(pixel >> 8));
            bytes.push_back(static_cast<unsigned char>(pixel));
        }
        DBusMessageIter entry;
        DBusMessageIter data;
        dbus_message_iter_open_container(&array, DBUS_TYPE_STRUCT, nullptr, &entry);
        AppendInt32(&entry, pixmap.width);
        AppendInt32(&entry, pixmap.height);
        dbus_message_iter_open_container(&entry, DBUS_TYPE_ARRAY, "y", &data);
        const unsigned char* first = bytes.data();
        dbus_message_iter_append_fixed_array(&data, DBUS_TYPE_BYTE, &first,
                                             static_cast<int>(bytes.size()));
        dbus_message_iter_close_container(&entry, &data);
        dbus_message_iter_close_container(&array, &entry);
    }
    dbus_message_iter_close_container(iter, &array);
}

void ReplyEmpty(DBusConnection* connection, DBusMessage* call) {
    // A caller that asked for no reply gets none.
    if (dbus_message_get_no_reply(call)) {
        return;
    }
    DBusMessage* reply = dbus_message_new_method_return(call);
    if (reply != nullptr) {
        dbus_connection_send(connection, reply, nullptr);
        dbus_message_unref(reply);
    }
}

void ReplyError(DBusConnection* connection, DBusMessage* call, const char* name,
                const std::string& text) {
    if (dbus_message_get_no_reply(call)) {
        return;
    }
    DBusMessage* reply = dbus_message_new_error(call, name, text.c_str());
    if (reply != nullptr) {
        dbus_connection_send(connection, reply, nullptr);
        dbus_message_unref(reply);
    }
}

} // namespace sni
