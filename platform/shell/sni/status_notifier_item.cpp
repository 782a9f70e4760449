/*
 * Presents one icon to the desktop over D-Bus: property reads are answered from m_data, and method
 * calls from the host are turned into the owner's callbacks. Start opens the connection, claims a
 * bus name and exports the item and its menu before it registers with the watcher, because hosts
 * begin reading as soon as they learn of the item. Setters store the new value first and signal
 * afterwards, since signals other than NewStatus carry no value and the host has to read the
 * property back. The menu exporter and the watcher registration share the item's connection, so
 * one Dispatch serves all three.
 */
#include "platform/shell/sni/status_notifier_item.h"

#include "platform/shell/sni/dbus_append.h"
#include "platform/shell/sni/dbus_object.h"
#include "platform/shell/sni/introspection.h"

#include <chrono>
#include <unistd.h>

namespace {

constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";

// Active leaves the switch by break, so a value outside the enum also reads as "Active".
const char* StatusText(SniStatus status) {
    switch (status) {
    case SniStatus::Passive:
        return "Passive";
    case SniStatus::NeedsAttention:
        return "NeedsAttention";
    case SniStatus::Active:
        break;
    }
    return "Active";
}

// The names a properties call may ask for. Each needs a fitting branch in AppendProperty, whose
// fallback sends an empty string whatever type the property should have.
const std::vector<std::string>& PropertyNames(bool withMenu) {
    static const std::vector<std::string> names = {"Category",
                                                   "Id",
                                                   "Title",
                                                   "Status",
                                                   "WindowId",
                                                   "IconThemePath",
                                                   "IconName",
                                                   "IconPixmap",
                                                   "OverlayIconName",
                                                   "OverlayIconPixmap",
                                                   "AttentionIconName",
                                                   "AttentionIconPixmap",
                                                   "AttentionMovieName",
                                                   "ToolTip",
                                                   "ItemIsMenu",
                                                   "Menu"};
    // Cuts off the last of the 16 names, so "Menu" has to stay at the end of the list above.
    static const std::vector<std::string> withoutMenu(names.begin(), names.end() - 1);
    return withMenu ? names : withoutMenu;
}

void AppendStringVariant(DBusMessageIter* iter, const std::string& text) {
    sni::AppendVariant(iter, "s", [&](DBusMessageIter* v) { sni::AppendString(v, text); });
}

} // namespace

// m_menu is built from the member m_callbacks, as the parameter has been moved from by then. This
// relies on m_callbacks being declared before m_menu, since members are initialised in order of
// declaration.
CStatusNotifierItem::CStatusNotifierItem(SniItemData data, SniCallbacks callbacks)
    : m_data(std::move(data)), m_callbacks(std::move(callbacks)), m_menu(m_callbacks) {}

CStatusNotifierItem::~CStatusNotifierItem() {
    // Our handlers leave the connection before it closes.
    m_registration.reset();
    if (m_bus.IsOpen()) {
        dbus_connection_unregister_object_path(m_bus.Connection(), kObjectPath);
        dbus_connection_unregister_object_path(m_bus.Connection(), m_data.menuPath.c_str());
    }
}

// The name hosts know the item by: the usual org.kde.StatusNotifierItem-<pid>-<n>, with n
// taken from our unique connection name so that several icons of one process differ.
bool CStatusNotifierItem::TakeBusName() {
    std::string unique = m_bus.UniqueName();
    std::string suffix;
    // Keeps the digits, turns dots into underscores and drops the colon: for process 4321 with
    // unique name ":1.42" the result is org.kde.StatusNotifierItem-4321-1_42. A dot left in would
    // start a new name element with a digit, which a well-known bus name may not have.
    for (char c : unique) {
        if (c >= '0' && c <= '9') {
            suffix += c;
        } else if (c == '.') {
            suffix += '_';
        }
    }
    m_busName = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + suffix;
    DBusError error;
    dbus_error_init(&error);
    // Without queueing, a name that is already taken is refused at once instead of being granted
    // at some later time. That refusal and a bus error (-1) both fail the comparison below.
    int result = dbus_bus_request_name(m_bus.Connection(), m_busName.c_str(),
                                       DBUS_NAME_FLAG_DO_NOT_QUEUE, &error);
    dbus_error_free(&error);
    return result == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
}

bool CStatusNotifierItem::Start() {
    if (m_registration) {
        return true;
    }
    if (!m_bus.Open() || !TakeBusName()) {
        return false;
    }
    // The connection keeps a bare `this` for the handler, so the item must stay at its address,
    // and the destructor has to unregister the path before the object goes.
    static const DBusObjectPathVTable vtable = {
        nullptr, &CStatusNotifierItem::OnMessage, nullptr, nullptr, nullptr, nullptr};
    if (!dbus_connection_register_object_path(m_bus.Connection(), kObjectPath, &vtable, this) ||
        !m_menu.Export(m_bus.Connection(), m_data.menuPath)) {
        return false;
    }
    // Both lambdas look up the owner's callback when they run, so it can be set or replaced after
    // Start. The registering callback must be set earlier to catch the first registration, which
    // happens inside Start when a watcher is already there.
    m_registration = std::make_unique<CWatcherRegistration>(
        m_busName,
        [this] {
            if (m_onRegistering) {
                m_onRegistering();
            }
        },
        [this] {
            if (m_onShown) {
                m_onShown();
            }
        });
    if (!m_registration->Start(m_bus.Connection())) {
        return false;
    }
    // The blocking calls above may have queued messages the descriptor no longer shows.
    m_bus.Dispatch();
    return true;
}

// Has work even when the descriptor is quiet: a retry comes due by time alone, so the owner also
// calls this when NextTimeoutMs runs out.
void CStatusNotifierItem::Dispatch() {
    if (m_registration) {
        m_registration->RetryIfDue();
    }
    m_bus.Dispatch();
}

// Checks done before the clock, so a timeout of 0 merely tests the condition, and tests it once
// more at the end so that progress made in the last pass counts. A connection that closes ends the
// wait early.
bool CStatusNotifierItem::WaitFor(const std::function<bool()>& done, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done() && m_bus.IsOpen()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) {
            break;
        }
        int retry = NextTimeoutMs();
        // Sleeps until the nearer of the deadline and the next retry: with 3000 ms left and a
        // retry due in 200, it wakes after at most 200 and the retry goes out below.
        m_bus.WaitAndDispatch(retry >= 0 && retry < left ? retry : static_cast<int>(left));
        if (m_registration) {
            m_registration->RetryIfDue();
        }
    }
    return done();
}

bool CStatusNotifierItem::WaitForRegistration(int timeoutMs) {
    return WaitFor([this] { return IsRegistered(); }, timeoutMs);
}

// A refused registration that waits for its next try counts as settled, since no call is open
// then. After an accepted one the wait goes on until the question about the host is answered too.
bool CStatusNotifierItem::WaitUntilSettled(int timeoutMs) {
    return WaitFor([this] { return !m_registration || m_registration->Settled(); }, timeoutMs);
}

// The fields must follow the signature's order: icon name, pixmaps, title, text. The tooltip has
// no icon of its own, but the structure must be complete, so the first two are sent empty.
void CStatusNotifierItem::AppendToolTip(DBusMessageIter* iter) const {
    sni::AppendVariant(iter, "(sa(iiay)ss)", [this](DBusMessageIter* v) {
        DBusMessageIter tip;
        dbus_message_iter_open_container(v, DBUS_TYPE_STRUCT, nullptr, &tip);
        sni::AppendString(&tip, "");
        sni::AppendPixmaps(&tip, {});
        sni::AppendString(&tip, m_data.toolTipTitle);
        sni::AppendString(&tip, m_data.toolTipText);
        dbus_message_iter_close_container(v, &tip);
    });
}

void CStatusNotifierItem::AppendProperty(DBusMessageIter* iter, const std::string& name) const {
    if (name == "Category") {
        AppendStringVariant(iter, "ApplicationStatus");
    } else if (name == "Id") {
        AppendStringVariant(iter, m_data.id);
    } else if (name == "Title") {
        AppendStringVariant(iter, m_data.title);
    } else if (name == "Status") {
        AppendStringVariant(iter, StatusText(m_data.status));
    } else if (name == "WindowId") {
        // Zero tells the host that the item names no window.
        sni::AppendVariant(iter, "i", [](DBusMessageIter* v) { sni::AppendInt32(v, 0); });
    } else if (name == "IconPixmap") {
        sni::AppendVariant(iter, "a(iiay)",
                           [this](DBusMessageIter* v) { sni::AppendPixmaps(v, m_data.icons); });
    } else if (name == "OverlayIconPixmap" || name == "AttentionIconPixmap") {
        sni::AppendVariant(iter, "a(iiay)", [](DBusMessageIter* v) { sni::AppendPixmaps(v, {}); });
    } else if (name == "ToolTip") {
        AppendToolTip(iter);
    } else if (name == "ItemIsMenu") {
        // The icon has its own actions; hosts show the popup only on the context click.
        sni::AppendVariant(iter, "b", [](DBusMessageIter* v) { sni::AppendBool(v, false); });
    } else if (name == "Menu") {
        sni::AppendVariant(
            iter, "o", [this](DBusMessageIter* v) { sni::AppendObjectPath(v, m_data.menuPath); });
    } else {
        // The names of themed icons and movies: we send pixels instead.
        AppendStringVariant(iter, "");
    }
}

DBusHandlerResult CStatusNotifierItem::OnMessage(DBusConnection*, DBusMessage* message,
                                                 void* self) {
    return static_cast<CStatusNotifierItem*>(self)->Handle(message);
}

// Tries the clicks, Scroll, the properties and introspection in turn. A method call that none of
// them takes is left to libdbus, which answers it with an unknown-method error.
DBusHandlerResult CStatusNotifierItem::Handle(DBusMessage* message) {
    DBusConnection* connection = m_bus.Connection();
    using Callback = std::function<void(int, int)> SniCallbacks::*;
    // The three clicks share the signature (ii), so a table of method names and member pointers
    // lets one loop serve them all.
    static const std::pair<const char*, Callback> kClicks[] = {
        {"Activate", &SniCallbacks::activate},
        {"ContextMenu", &SniCallbacks::contextMenu},
        {"SecondaryActivate", &SniCallbacks::secondaryActivate},
    };
    for (const auto& [method, callback] : kClicks) {
        if (!dbus_message_is_method_call(message, kItemInterface, method)) {
            continue;
        }
        dbus_int32_t x = 0;
        dbus_int32_t y = 0;
        // The types must match: a call whose first two arguments are not both int32 gets the error
        // reply, and no callback runs.
        if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_INT32, &x, DBUS_TYPE_INT32, &y,
                                   DBUS_TYPE_INVALID)) {
            sni::ReplyError(connection, message, DBUS_ERROR_INVALID_ARGS, "expected (ii)");
            return DBUS_HANDLER_RESULT_HANDLED;
        }
        // The host hears back first: what the program does next may take a while.
        sni::ReplyEmpty(connection, message);
        // An unset callback is skipped, because calling an empty std::function would throw through
        // libdbus's C code.
        if (m_callbacks.*callback) {
            (m_callbacks.*callback)(x, y);
        }
        return DBUS_HANDLER_RESULT_HANDLED;
    }
    // Accepted and ignored, so a host that forwards the wheel gets a normal reply instead of an
    // error.
    if (dbus_message_is_method_call(message, kItemInterface, "Scroll")) {
        sni::ReplyEmpty(connection, message);
        return DBUS_HANDLER_RESULT_HANDLED;
    }
    // m_menuAdvertised is read anew for each message, but changing it sends no signal, so it has
    // to be set before the item registers.
    if (sni::AnswerPropertiesCall(connection, message, kItemInterface,
                                  PropertyNames(m_menuAdvertised),
                                  [this](DBusMessageIter* iter, const std::string& name) {
                                      AppendProperty(iter, name);
                                  }) ||
        sni::AnswerIntrospect(connection, message, kItemIntrospection)) {
        return DBUS_HANDLER_RESULT_HANDLED;
    }
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

// When the bus is not open the signal is dropped, yet the setter has already stored its value, so
// later property reads still give the current state.
void CStatusNotifierItem::Emit(const char* signal, const char* argument) {
    if (!m_bus.IsOpen()) {
        return;
    }
    DBusMessage* message = dbus_message_new_signal(kObjectPath, kItemInterface, signal);
    if (message == nullptr) {
        return;
    }
    if (argument != nullptr) {
        // libdbus wants the address of the string pointer here, not the pointer itself.
        dbus_message_append_args(message, DBUS_TYPE_STRING, &argument, DBUS_TYPE_INVALID);
    }
    // Sending takes a reference of its own, so ours is released right after.
    dbus_connection_send(m_bus.Connection(), message, nullptr);
    dbus_message_unref(message);
    // Out now, even for an owner that polls only for input; flushing (unlike dispatching) is
    // safe from inside a callback.
    dbus_connection_flush(m_bus.Connection());
}

void CStatusNotifierItem::SetTitle(const std::string& title) {
    m_data.title = title;
    Emit("NewTitle");
}

void CStatusNotifierItem::SetToolTip(const std::string& title, const std::string& text) {
    m_data.toolTipTitle = title;
    m_data.toolTipText = text;
    Emit("NewToolTip");
}

// The new status travels in the signal itself as well as being stored for property reads.
void CStatusNotifierItem::SetStatus(SniStatus status) {
    m_data.status = status;
    Emit("NewStatus", StatusText(status));
}

void CStatusNotifierItem::SetIcons(std::vector<SniPixmap> icons) {
    m_data.icons = std::move(icons);
    Emit("NewIcon");
}

// Flushes for the same reason as Emit. The registering callback may call this too, and what is
// queued then goes out ahead of the registration.
void CStatusNotifierItem::SetMenu(const std::vector<SniMenuItem>& entries) {
    m_menu.SetMenu(entries);
    if (m_bus.IsOpen()) {
        dbus_connection_flush(m_bus.Connection());
    }
}
