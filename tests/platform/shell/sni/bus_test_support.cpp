/*
 * Gives bus tests their plumbing: messages rendered as text, connections driven by a poll loop,
 * and a small watcher that answers registrations. Call sends a request and keeps CTestLoop running
 * until the reply is in, so the calling peer must be one of the loop's sources. CTestWatcher
 * either joins such a loop or serves itself from its own thread; its registrations, counters and
 * host flag are guarded by m_lock for that case. Describe feeds both the tests' comparisons and
 * CSignalRecorder.
 */
#include "bus_test_support.h"

#include <chrono>
#include <cstdio>
#include <poll.h>

namespace {

// Declared early because containers recurse: an array describes its items, and each item may be an
// array again.
void DescribeValue(DBusMessageIter* iter, std::string& out);

void DescribeItems(DBusMessageIter* iter, std::string& out) {
    bool first = true;
    while (dbus_message_iter_get_arg_type(iter) != DBUS_TYPE_INVALID) {
        if (!first) {
            out += ", ";
        }
        first = false;
        DescribeValue(iter, out);
        dbus_message_iter_next(iter);
    }
}

// The element type is read from the array's own iterator, so an empty array still shows its kind:
// "{}" for a dictionary, "[]" for others.
void DescribeArray(DBusMessageIter* iter, std::string& out) {
    DBusMessageIter inner;
    int element = dbus_message_iter_get_element_type(iter);
    dbus_message_iter_recurse(iter, &inner);
    // Bytes are fetched as one block and run together without separators: 0xff, 0x20 reads
    // "#ff20". An empty byte array leaves just "#".
    if (element == DBUS_TYPE_BYTE) {
        const unsigned char* bytes = nullptr;
        int count = 0;
        dbus_message_iter_get_fixed_array(&inner, &bytes, &count);
        out += '#';
        for (int i = 0; i < count; ++i) {
            // Two hex digits and the terminating zero.
            char hex[3];
            std::snprintf(hex, sizeof(hex), "%02x", bytes[i]);
            out += hex;
        }
        return;
    }
    bool dict = element == DBUS_TYPE_DICT_ENTRY;
    out += dict ? '{' : '[';
    DescribeItems(&inner, out);
    out += dict ? '}' : ']';
}

// Appends the value under the iterator without stepping past it; the caller advances. Text is not
// escaped, so a quote inside a string appears as it is.
void DescribeValue(DBusMessageIter* iter, std::string& out) {
    DBusMessageIter inner;
    DBusBasicValue value;
    int type = dbus_message_iter_get_arg_type(iter);
    switch (type) {
    case DBUS_TYPE_STRING:
    case DBUS_TYPE_OBJECT_PATH:
    case DBUS_TYPE_SIGNATURE:
        dbus_message_iter_get_basic(iter, &value);
        out += type == DBUS_TYPE_STRING ? "\"" + std::string(value.str) + "\""
                                        : "@" + std::string(value.str);
        return;
    case DBUS_TYPE_BOOLEAN:
        dbus_message_iter_get_basic(iter, &value);
        out += value.bool_val ? "true" : "false";
        return;
    case DBUS_TYPE_INT32:
        dbus_message_iter_get_basic(iter, &value);
        out += std::to_string(value.i32);
        return;
    case DBUS_TYPE_UINT32:
        dbus_message_iter_get_basic(iter, &value);
        out += std::to_string(value.u32);
        return;
    case DBUS_TYPE_BYTE:
        dbus_message_iter_get_basic(iter, &value);
        out += std::to_string(value.byt);
        return;
    case DBUS_TYPE_ARRAY:
        DescribeArray(iter, out);
        return;
    case DBUS_TYPE_VARIANT:
    case DBUS_TYPE_STRUCT:
    case DBUS_TYPE_DICT_ENTRY:
        dbus_message_iter_recurse(iter, &inner);
        out += type == DBUS_TYPE_VARIANT ? "<" : (type == DBUS_TYPE_STRUCT ? "(" : "");
        // A dictionary entry holds exactly a key and a value, and gets no brackets of its own:
        // "label": <"_Open">.
        if (type == DBUS_TYPE_DICT_ENTRY) {
            DescribeValue(&inner, out);
            out += ": ";
            dbus_message_iter_next(&inner);
            DescribeValue(&inner, out);
        } else {
            DescribeItems(&inner, out);
        }
        out += type == DBUS_TYPE_VARIANT ? ">" : (type == DBUS_TYPE_STRUCT ? ")" : "");
        return;
    default:
        out += "?";
    }
}

} // namespace

std::string Describe(DBusMessage* message) {
    if (message == nullptr) {
        return "(no message)";
    }
    // Only the error's name is kept, so expectations do not depend on the wording of its message.
    if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_ERROR) {
        return std::string("error ") + dbus_message_get_error_name(message);
    }
    std::string out;
    DBusMessageIter iter;
    // Initialising fails for a message without arguments, which then reads as "". That keeps an
    // empty reply distinct from "(no message)".
    if (dbus_message_iter_init(message, &iter)) {
        DescribeItems(&iter, out);
    }
    return out;
}

// A failed open drops the bus object again, so a non-null m_bus is what IsOpen reports as open.
CTestPeer::CTestPeer() : m_bus(std::make_unique<CSessionBus>()) {
    if (!m_bus->Open()) {
        m_bus.reset();
    }
}

CTestPeer::~CTestPeer() = default;

void CTestPeer::Close() {
    m_bus.reset();
}

// After Close this is -1, which RunUntil leaves out of its poll set, so a closed peer can stay
// registered with a loop.
int CTestPeer::Fd() const {
    return m_bus ? m_bus->PollFd() : -1;
}

void CTestPeer::Dispatch() {
    if (m_bus) {
        m_bus->Dispatch();
    }
}

// The descriptor is a function because it is asked for anew on each pass: a source may close or
// reopen its connection in between.
void CTestLoop::Add(std::function<int()> fd, std::function<void()> dispatch) {
    m_sources.emplace_back(std::move(fd), std::move(dispatch));
}

// The peer is captured by reference and has to outlive every run of the loop.
void CTestLoop::Add(CTestPeer& peer) {
    Add([&peer] { return peer.Fd(); }, [&peer] { peer.Dispatch(); });
}

// The condition is tested before the deadline, so one that already holds succeeds without polling,
// and one met by the last dispatch still counts.
bool CTestLoop::RunUntil(const std::function<bool()>& done, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::vector<pollfd> fds;
        for (auto& source : m_sources) {
            int fd = source.first();
            if (fd >= 0) {
                fds.push_back({fd, POLLIN, 0});
            }
        }
        // The 20 ms limit lets sources without a descriptor, and conditions changed by another
        // thread, be looked at again though nothing wakes the poll.
        poll(fds.data(), fds.size(), 20);
        // Every source is dispatched, ready or not: one without a descriptor has no other way to
        // run, and libdbus may hold messages it has already read.
        for (auto& source : m_sources) {
            source.second();
        }
    }
    return true;
}

MessagePtr Call(CTestLoop& loop, CTestPeer& peer, const std::string& destination,
                const std::string& path, const char* interfaceName, const char* method,
                const std::function<void(DBusMessageIter*)>& arguments) {
    MessagePtr call(
        dbus_message_new_method_call(destination.c_str(), path.c_str(), interfaceName, method));
    if (arguments) {
        DBusMessageIter iter;
        dbus_message_iter_init_append(call.get(), &iter);
        arguments(&iter);
    }
    DBusPendingCall* pending = nullptr;
    // On a disconnected connection libdbus reports success but leaves pending null, so both are
    // checked.
    if (!dbus_connection_send_with_reply(peer.Connection(), call.get(), &pending, 10000) ||
        pending == nullptr) {
        return nullptr;
    }
    loop.RunUntil([pending] { return dbus_pending_call_get_completed(pending) != 0; });
    // Stealing hands the reply's reference to MessagePtr; the pending call has a reference of its
    // own to release.
    MessagePtr reply(dbus_pending_call_steal_reply(pending));
    dbus_pending_call_unref(pending);
    return reply;
}

CSignalRecorder::CSignalRecorder(CTestPeer& peer) : m_peer(peer) {
    // With an error to fill, the call waits until the bus has the rule.
    DBusError error;
    dbus_error_init(&error);
    dbus_bus_add_match(peer.Connection(), "type='signal'", &error);
    dbus_error_free(&error);
    // The filter holds a plain pointer to this recorder, so the destructor has to take it off
    // while the connection still exists.
    dbus_connection_add_filter(peer.Connection(), &CSignalRecorder::OnMessage, this, nullptr);
}

CSignalRecorder::~CSignalRecorder() {
    // A peer closed earlier has no connection left to remove the filter from. The peer object
    // itself must outlive the recorder, which keeps a reference to it.
    if (m_peer.IsOpen()) {
        dbus_connection_remove_filter(m_peer.Connection(), &CSignalRecorder::OnMessage, this);
    }
}

// Stores a signal as its member name and arguments, such as "LayoutUpdated 3, 0". The bus's own
// signals, like NameAcquired, are left out. Answering "not yet handled" lets the connection's
// other handlers see the message too.
DBusHandlerResult CSignalRecorder::OnMessage(DBusConnection*, DBusMessage* message, void* self) {
    if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_SIGNAL &&
        std::string(dbus_message_get_interface(message)) != DBUS_INTERFACE_DBUS) {
        std::string text = dbus_message_get_member(message);
        std::string arguments = Describe(message);
        if (!arguments.empty()) {
            text += " " + arguments;
        }
        static_cast<CSignalRecorder*>(self)->m_signals.push_back(text);
    }
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

bool CTestWatcher::Start(bool ownThread) {
    Stop();
    m_peer = std::make_unique<CTestPeer>();
    if (!m_peer->IsOpen()) {
        return false;
    }
    static const DBusObjectPathVTable vtable = {
        nullptr, &CTestWatcher::OnMessage, nullptr, nullptr, nullptr, nullptr};
    // The object is in place before the name is requested, so whoever sees the name appear can
    // call it.
    dbus_connection_register_object_path(m_peer->Connection(), "/StatusNotifierWatcher", &vtable,
                                         this);
    {
        std::lock_guard guard(m_lock);
        // A restart forgets earlier registrations but keeps the host flag and the refusal
        // counters.
        m_registrations.clear();
    }
    DBusError error;
    dbus_error_init(&error);
    // Without queueing, a name that is already taken is reported at once, and Start returns false
    // instead of waiting in line.
    int result = dbus_bus_request_name(m_peer->Connection(), "org.kde.StatusNotifierWatcher",
                                       DBUS_NAME_FLAG_DO_NOT_QUEUE, &error);
    dbus_error_free(&error);
    // The thread starts last, so the set-up above has the connection to itself.
    if (ownThread) {
        m_stop = false;
        m_thread = std::thread([this] { Serve(); });
    }
    return result == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER;
}

// Polls outside the lock so that the test can read the records meanwhile, and dispatches inside
// it. OnMessage then locks again on the same thread, which is why the mutex is recursive. The 20
// ms limit also bounds how long Stop waits.
void CTestWatcher::Serve() {
    while (!m_stop) {
        pollfd entry{m_peer->Fd(), POLLIN, 0};
        poll(&entry, 1, 20);
        std::lock_guard guard(m_lock);
        m_peer->Dispatch();
    }
}

// The thread is joined before the peer goes, because Serve uses it until it returns. A repeated
// call finds nothing left to do.
void CTestWatcher::Stop() {
    if (m_thread.joinable()) {
        m_stop = true;
        m_thread.join();
    }
    m_peer.reset();
}

// Returns a copy, since the watcher's thread may append as soon as the lock is released.
std::vector<CTestWatcher::Registration> CTestWatcher::Registrations() const {
    std::lock_guard guard(m_lock);
    return m_registrations;
}

int CTestWatcher::Refused() const {
    std::lock_guard guard(m_lock);
    return m_refused;
}

void CTestWatcher::RefuseRegistrations(int count) {
    std::lock_guard guard(m_lock);
    m_toRefuse = count;
}

void CTestWatcher::SetHostRegistered(bool registered, bool announce) {
    std::lock_guard guard(m_lock);
    m_hostRegistered = registered;
    // A silent change shows only when the property is next read. Announcing needs a started
    // watcher, as the signal goes out through its peer.
    if (!announce) {
        return;
    }
    DBusMessage* signal = dbus_message_new_signal(
        "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
        registered ? "StatusNotifierHostRegistered" : "StatusNotifierHostUnregistered");
    dbus_connection_send(m_peer->Connection(), signal, nullptr);
    dbus_message_unref(signal);
    // Sends the signal now rather than when the connection is next served.
    dbus_connection_flush(m_peer->Connection());
}

DBusHandlerResult CTestWatcher::OnMessage(DBusConnection* connection, DBusMessage* message,
                                          void* self) {
    auto* watcher = static_cast<CTestWatcher*>(self);
    std::lock_guard guard(watcher->m_lock);
    return watcher->Handle(connection, message);
}

DBusHandlerResult CTestWatcher::Handle(DBusConnection* connection, DBusMessage* message) {
    // Every property read gets the host flag as its answer, whatever property name was asked for.
    if (dbus_message_is_method_call(message, DBUS_INTERFACE_PROPERTIES, "Get")) {
        DBusMessage* reply = dbus_message_new_method_return(message);
        DBusMessageIter iter;
        DBusMessageIter variant;
        dbus_bool_t host = m_hostRegistered ? TRUE : FALSE;
        dbus_message_iter_init_append(reply, &iter);
        dbus_message_iter_open_container(&iter, DBUS_TYPE_VARIANT, "b", &variant);
        dbus_message_iter_append_basic(&variant, DBUS_TYPE_BOOLEAN, &host);
        dbus_message_iter_close_container(&iter, &variant);
        dbus_connection_send(connection, reply, nullptr);
        dbus_message_unref(reply);
        return DBUS_HANDLER_RESULT_HANDLED;
    }
    if (!dbus_message_is_method_call(message, "org.kde.StatusNotifierWatcher",
                                     "RegisterStatusNotifierItem")) {
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }
    const char* service = nullptr;
    if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &service, DBUS_TYPE_INVALID)) {
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }
    // After RefuseRegistrations(2) the first two calls get the error and are not recorded; the
    // third is, with m_refused at 2.
    if (m_toRefuse > 0) {
        --m_toRefuse;
        ++m_refused;
        DBusMessage* error = dbus_message_new_error(message, DBUS_ERROR_UNKNOWN_OBJECT,
                                                    "no object at /StatusNotifierWatcher yet");
        dbus_connection_send(connection, error, nullptr);
        dbus_message_unref(error);
        return DBUS_HANDLER_RESULT_HANDLED;
    }
    // The service is what the caller passed; the sender is the connection name the bus stamped on
    // the message.
    m_registrations.push_back({service, dbus_message_get_sender(message)});
    DBusMessage* reply = dbus_message_new_method_return(message);
    dbus_connection_send(connection, reply, nullptr);
    dbus_message_unref(reply);
    DBusMessage* signal = dbus_message_new_signal(
        "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher", "StatusNotifierItemRegistered");
    dbus_message_append_args(signal, DBUS_TYPE_STRING, &service, DBUS_TYPE_INVALID);
    dbus_connection_send(connection, signal, nullptr);
    dbus_message_unref(signal);
    return DBUS_HANDLER_RESULT_HANDLED;
}

// The returned function copies the vector but not the strings behind its pointers, which must live
// until it runs; literals do.
std::function<void(DBusMessageIter*)> LayoutArguments(dbus_int32_t parent, dbus_int32_t depth,
                                                      std::vector<const char*> names) {
    return [=](DBusMessageIter* iter) {
        dbus_message_iter_append_basic(iter, DBUS_TYPE_INT32, &parent);
        dbus_message_iter_append_basic(iter, DBUS_TYPE_INT32, &depth);
        DBusMessageIter array;
        // The array is opened and closed even with no names, since the method's signature requires
        // one.
        dbus_message_iter_open_container(iter, DBUS_TYPE_ARRAY, "s", &array);
        for (const char* name : names) {
            dbus_message_iter_append_basic(&array, DBUS_TYPE_STRING, &name);
        }
        dbus_message_iter_close_container(iter, &array);
    };
}

// Writes the four values int32, string, variant, uint32, so it can fill a whole Event call or one
// "(isvu)" struct of an EventGroup.
std::function<void(DBusMessageIter*)> EventArguments(dbus_int32_t id, const char* eventId) {
    return [=](DBusMessageIter* iter) {
        dbus_message_iter_append_basic(iter, DBUS_TYPE_INT32, &id);
        dbus_message_iter_append_basic(iter, DBUS_TYPE_STRING, &eventId);
        DBusMessageIter variant;
        dbus_int32_t none = 0;
        dbus_message_iter_open_container(iter, DBUS_TYPE_VARIANT, "i", &variant);
        dbus_message_iter_append_basic(&variant, DBUS_TYPE_INT32, &none);
        dbus_message_iter_close_container(iter, &variant);
        dbus_uint32_t timestamp = 0;
        dbus_message_iter_append_basic(iter, DBUS_TYPE_UINT32, &timestamp);
    };
}
