#include "platform/shell/sni/watcher_registration.h"

#include <cstring>

namespace {

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr int kReplyTimeoutMs = 5000;

const std::string kOwnerRule = std::string("type='signal',sender='") + DBUS_SERVICE_DBUS +
                               "',interface='" + DBUS_INTERFACE_DBUS +
                               "',member='NameOwnerChanged',arg0='" + kWatcherName + "'";

} // namespace

CWatcherRegistration::~CWatcherRegistration() {
    DropPending();
    if (m_filterAdded) {
        dbus_connection_remove_filter(m_connection, &CWatcherRegistration::OnSignal, this);
    }
}

bool CWatcherRegistration::Start(DBusConnection* connection) {
    m_connection = connection;
    if (!dbus_connection_add_filter(connection, &CWatcherRegistration::OnSignal, this, nullptr)) {
        return false;
    }
    m_filterAdded = true;
    // Watch first, then look: a watcher that comes in between is seen twice, which only
    // registers the icon twice.
    DBusError error;
    dbus_error_init(&error);
    dbus_bus_add_match(connection, kOwnerRule.c_str(), &error);
    if (dbus_error_is_set(&error)) {
        dbus_error_free(&error);
        return false;
    }
    m_present = dbus_bus_name_has_owner(connection, kWatcherName, &error);
    dbus_error_free(&error);
    if (m_present) {
        Register();
    }
    return true;
}

void CWatcherRegistration::DropPending() {
    if (m_pending != nullptr) {
        dbus_pending_call_cancel(m_pending);
        dbus_pending_call_unref(m_pending);
        m_pending = nullptr;
    }
}

void CWatcherRegistration::Register() {
    DropPending();
    m_registered = false;
    DBusMessage* call = dbus_message_new_method_call(kWatcherName, kWatcherPath, kWatcherName,
                                                     "RegisterStatusNotifierItem");
    if (call == nullptr) {
        return;
    }
    const char* service = m_service.c_str();
    dbus_message_append_args(call, DBUS_TYPE_STRING, &service, DBUS_TYPE_INVALID);
    if (dbus_connection_send_with_reply(m_connection, call, &m_pending, kReplyTimeoutMs) &&
        m_pending != nullptr) {
        dbus_pending_call_set_notify(m_pending, &CWatcherRegistration::OnReply, this, nullptr);
    }
    dbus_message_unref(call);
}

void CWatcherRegistration::OnReply(DBusPendingCall* call, void* self) {
    auto* registration = static_cast<CWatcherRegistration*>(self);
    DBusMessage* reply = dbus_pending_call_steal_reply(call);
    if (reply != nullptr) {
        registration->m_registered =
            dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN;
        dbus_message_unref(reply);
    }
    if (registration->m_pending == call) {
        dbus_pending_call_unref(call);
        registration->m_pending = nullptr;
    }
}

DBusHandlerResult CWatcherRegistration::OnSignal(DBusConnection*, DBusMessage* message,
                                                 void* self) {
    auto* registration = static_cast<CWatcherRegistration*>(self);
    const char* name = nullptr;
    const char* oldOwner = nullptr;
    const char* newOwner = nullptr;
    if (!dbus_message_is_signal(message, DBUS_INTERFACE_DBUS, "NameOwnerChanged") ||
        !dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING,
                               &oldOwner, DBUS_TYPE_STRING, &newOwner, DBUS_TYPE_INVALID) ||
        std::strcmp(name, kWatcherName) != 0) {
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }
    registration->m_present = newOwner[0] != '\0';
    if (registration->m_present) {
        registration->Register();
    } else {
        registration->DropPending();
        registration->m_registered = false;
    }
    // Other filters on this connection may want the signal as well.
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}
