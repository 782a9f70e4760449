/*
 * Runs the registration as a chain of calls that do not block, moved on by replies, signals and
 * two timers. OnSignal hands a change of the watcher's owner to WatcherChanged, which starts over
 * with Register; OnReply then either asks for a host or sets a retry time, and OnHostReply records
 * the answer. The timers are only stored times: nothing happens until the owner calls RetryIfDue,
 * guided by RetryInMs. At most one registration and one host question are held at a time, as each
 * new call drops the one before it.
 */
#include "platform/shell/sni/watcher_registration.h"

#include <cstring>

namespace {

constexpr const char* kWatcherName = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
// A call that libdbus ends for taking too long gets an error reply made by libdbus itself. OnReply
// counts that as a refusal, while the host question takes it as a yes.
constexpr int kReplyTimeoutMs = 5000;

const std::string kOwnerRule = std::string("type='signal',sender='") + DBUS_SERVICE_DBUS +
                               "',interface='" + DBUS_INTERFACE_DBUS +
                               "',member='NameOwnerChanged',arg0='" + kWatcherName + "'";
// NameOwnerChanged carries the name, the old owner and the new owner as arguments 0 to 2, so this
// matches any name left without an owner. A host's own bus name is not known here, hence no arg0.
const std::string kVanishRule = std::string("type='signal',sender='") + DBUS_SERVICE_DBUS +
                                "',interface='" + DBUS_INTERFACE_DBUS +
                                "',member='NameOwnerChanged',arg2=''";
// Names no member, so it covers hosts coming and going in one rule. The watcher's other signals
// arrive as well, and OnSignal passes over them.
const std::string kHostRule =
    std::string("type='signal',sender='") + kWatcherName + "',interface='" + kWatcherName + "'";

// Passing an error makes libdbus wait for the bus's answer, so a refused rule is noticed and an
// accepted one is in force on return.
bool AddMatch(DBusConnection* connection, const std::string& rule) {
    DBusError error;
    dbus_error_init(&error);
    dbus_bus_add_match(connection, rule.c_str(), &error);
    bool added = !dbus_error_is_set(&error);
    dbus_error_free(&error);
    return added;
}

// A watcher that cannot say whether a host is there is taken at its word that one is, as a
// watcher is usually the panel's own.
bool HostRegisteredIn(DBusMessage* reply) {
    DBusMessageIter iter;
    DBusMessageIter variant;
    if (dbus_message_get_type(reply) != DBUS_MESSAGE_TYPE_METHOD_RETURN ||
        !dbus_message_iter_init(reply, &iter) ||
        dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_VARIANT) {
        return true;
    }
    dbus_message_iter_recurse(&iter, &variant);
    if (dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_BOOLEAN) {
        return true;
    }
    // libdbus writes a dbus_bool_t, which is wider than a C++ bool, so the variable must have this
    // type.
    dbus_bool_t value = TRUE;
    dbus_message_iter_get_basic(&variant, &value);
    return value != 0;
}

// Takes over the caller's reference to call, which may be null when memory ran out. The result is
// a reference the caller must release, or null when nothing was sent; libdbus also leaves pending
// null on a disconnected connection.
DBusPendingCall* Send(DBusConnection* connection, DBusMessage* call,
                      DBusPendingCallNotifyFunction notify, void* self) {
    DBusPendingCall* pending = nullptr;
    if (call != nullptr &&
        dbus_connection_send_with_reply(connection, call, &pending, kReplyTimeoutMs) &&
        pending != nullptr) {
        dbus_pending_call_set_notify(pending, notify, self, nullptr);
    }
    if (call != nullptr) {
        dbus_message_unref(call);
    }
    return pending;
}

} // namespace

// Cancelling the calls and removing the filter keeps libdbus from calling back into a destroyed
// object. The connection must still exist here, so its owner destroys the registration first.
CWatcherRegistration::~CWatcherRegistration() {
    Drop(m_pending);
    Drop(m_hostQuery);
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
    if (!AddMatch(connection, kOwnerRule) || !AddMatch(connection, kHostRule) ||
        !AddMatch(connection, kVanishRule)) {
        return false;
    }
    DBusError error;
    dbus_error_init(&error);
    // An error reads as no watcher. Start still succeeds then, because a watcher that takes the
    // name later is announced by the owner signal.
    m_present = dbus_bus_name_has_owner(connection, kWatcherName, &error);
    dbus_error_free(&error);
    if (m_present) {
        Register();
    }
    return true;
}

// Cancels before releasing: the connection holds its own reference to an open call, so without the
// cancel the handler could still run later. Taking the pointer by reference lets the member be
// cleared here.
void CWatcherRegistration::Drop(DBusPendingCall*& call) {
    if (call != nullptr) {
        dbus_pending_call_cancel(call);
        dbus_pending_call_unref(call);
        call = nullptr;
    }
}

// The one place that writes both flags, so no change of IsShown goes unreported. Registered going
// true while the host flag is false stays silent; the host flag going true after that runs the
// callback, which already sees the new state.
void CWatcherRegistration::Changed(bool registered, bool hostRegistered) {
    bool wasShown = IsShown();
    m_registered = registered;
    m_hostRegistered = hostRegistered;
    if (wasShown != IsShown() && m_onChange) {
        m_onChange();
    }
}

void CWatcherRegistration::Register() {
    Drop(m_pending);
    m_retryAt.reset();
    if (m_beforeRegister) {
        m_beforeRegister();
    }
    DBusMessage* call = dbus_message_new_method_call(kWatcherName, kWatcherPath, kWatcherName,
                                                     "RegisterStatusNotifierItem");
    if (call != nullptr) {
        // Only the bus name is sent, so the watcher looks for the item at the customary path
        // /StatusNotifierItem, where it is exported.
        const char* service = m_service.c_str();
        dbus_message_append_args(call, DBUS_TYPE_STRING, &service, DBUS_TYPE_INVALID);
    }
    m_pending = Send(m_connection, call, &CWatcherRegistration::OnReply, this);
}

void CWatcherRegistration::AskForHost() {
    // An earlier question is abandoned, so that its older answer cannot overwrite the newer one.
    Drop(m_hostQuery);
    DBusMessage* call =
        dbus_message_new_method_call(kWatcherName, kWatcherPath, DBUS_INTERFACE_PROPERTIES, "Get");
    if (call != nullptr) {
        const char* interfaceName = kWatcherName;
        const char* property = "IsStatusNotifierHostRegistered";
        dbus_message_append_args(call, DBUS_TYPE_STRING, &interfaceName, DBUS_TYPE_STRING,
                                 &property, DBUS_TYPE_INVALID);
    }
    m_hostQuery = Send(m_connection, call, &CWatcherRegistration::OnHostReply, this);
}

// Gives the nearer of the two times: a retry in 1000 ms and a question in 200 give 200. An overdue
// time gives 0, as a negative number would be mistaken for "none".
int CWatcherRegistration::RetryInMs() const {
    std::optional<Clock::time_point> due = m_retryAt;
    if (m_askAgainAt && (!due || *m_askAgainAt < *due)) {
        due = m_askAgainAt;
    }
    if (!due) {
        return -1;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*due - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

void CWatcherRegistration::RetryIfDue() {
    Clock::time_point now = Clock::now();
    if (m_retryAt && now >= *m_retryAt && m_present) {
        Register();
    }
    if (m_askAgainAt && now >= *m_askAgainAt) {
        // Cleared even when the question is not asked, or RetryInMs would keep reporting 0.
        m_askAgainAt.reset();
        if (m_registered) {
            AskForHost();
        }
    }
}

// The watcher drops a host whose name goes in its own time: asked now and again shortly.
void CWatcherRegistration::NameVanished() {
    if (!m_registered) {
        return;
    }
    AskForHost();
    // Each further name that vanishes moves the second question back: names lost at 0 and 150 ms
    // lead to one at 350.
    m_askAgainAt = Clock::now() + std::chrono::milliseconds(kRetryDelayMs);
}

void CWatcherRegistration::OnReply(DBusPendingCall* call, void* self) {
    auto* registration = static_cast<CWatcherRegistration*>(self);
    DBusMessage* reply = dbus_pending_call_steal_reply(call);
    // An error reply counts as a refusal just as a missing one does.
    bool registered =
        reply != nullptr && dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN;
    if (reply != nullptr) {
        dbus_message_unref(reply);
    }
    if (registration->m_pending == call) {
        dbus_pending_call_unref(call);
        registration->m_pending = nullptr;
    }
    if (registered) {
        registration->m_failures = 0;
        registration->AskForHost();
    } else if (registration->m_present) {
        // The count goes up before the comparison, so failures 1 to 5 wait 200 ms each and the
        // sixth and later ones 1000 ms.
        int delay = ++registration->m_failures <= kRetries ? kRetryDelayMs : kSlowRetryDelayMs;
        registration->m_retryAt = Clock::now() + std::chrono::milliseconds(delay);
    }
    // Keeps the last known host answer until the new one arrives. After a change of watcher that
    // is false, so acceptance alone does not yet make the icon count as shown.
    registration->Changed(registered, registration->m_hostRegistered);
}

void CWatcherRegistration::OnHostReply(DBusPendingCall* call, void* self) {
    auto* registration = static_cast<CWatcherRegistration*>(self);
    DBusMessage* reply = dbus_pending_call_steal_reply(call);
    bool host = reply == nullptr || HostRegisteredIn(reply);
    if (reply != nullptr) {
        dbus_message_unref(reply);
    }
    if (registration->m_hostQuery == call) {
        dbus_pending_call_unref(call);
        registration->m_hostQuery = nullptr;
    }
    registration->Changed(registration->m_registered, host);
}

// Also runs when the name passes straight from one owner to another: the new watcher knows nothing
// of the item, so everything starts afresh, quick retries included. The open host question is
// dropped, lest the old watcher's answer be taken for the new one's.
void CWatcherRegistration::WatcherChanged(bool present) {
    m_present = present;
    m_failures = 0;
    Drop(m_hostQuery);
    m_askAgainAt.reset();
    Changed(false, false);
    if (present) {
        Register();
    } else {
        Drop(m_pending);
        m_retryAt.reset();
    }
}

// A filter sees every message on the connection, the item's own method calls included, so each
// path returns NOT_YET_HANDLED to let them travel on.
DBusHandlerResult CWatcherRegistration::OnSignal(DBusConnection*, DBusMessage* message,
                                                 void* self) {
    auto* registration = static_cast<CWatcherRegistration*>(self);
    if (dbus_message_is_signal(message, kWatcherName, "StatusNotifierHostRegistered") ||
        dbus_message_is_signal(message, kWatcherName, "StatusNotifierHostUnregistered")) {
        // The signal only prompts a question, since another host may remain when one leaves.
        // Before registration there is no need to ask, as OnReply does so on success.
        if (registration->m_registered) {
            registration->AskForHost();
        }
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }
    const char* name = nullptr;
    const char* oldOwner = nullptr;
    const char* newOwner = nullptr;
    if (!dbus_message_is_signal(message, DBUS_INTERFACE_DBUS, "NameOwnerChanged") ||
        !dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING,
                               &oldOwner, DBUS_TYPE_STRING, &newOwner, DBUS_TYPE_INVALID)) {
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }
    // Other names get here through kVanishRule, and only the loss of an owner matters, as it may
    // have been a host's.
    if (std::strcmp(name, kWatcherName) != 0) {
        if (newOwner[0] == '\0') {
            registration->NameVanished();
        }
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }
    registration->WatcherChanged(newOwner[0] != '\0');
    // Other filters on this connection may want the signal as well.
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}
