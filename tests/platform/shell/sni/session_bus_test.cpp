#include "bus_test_support.h"
#include "platform/shell/sni/session_bus.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <string>

namespace {

constexpr const char* kInterface = "org.veltrane.Test";

// A signal to one connection only, which the bus delivers without any match rule.
void SendTo(CTestPeer& peer, const std::string& destination, const char* member) {
    DBusMessage* signal = dbus_message_new_signal("/org/veltrane/Test", kInterface, member);
    dbus_message_set_destination(signal, destination.c_str());
    dbus_connection_send(peer.Connection(), signal, nullptr);
    dbus_message_unref(signal);
    dbus_connection_flush(peer.Connection());
}

bool Readable(int fd) {
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, 10000) == 1 && (entry.revents & POLLIN) != 0;
}

// A round trip to the bus, then everything that came before its answer handled (the greeting's
// NameAcquired): the socket holds nothing more for the connection.
void Settle(CSessionBus& bus) {
    DBusMessage* call = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                     DBUS_INTERFACE_DBUS, "GetId");
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(bus.Connection(), call, 10000, nullptr);
    dbus_message_unref(call);
    if (reply != nullptr) {
        dbus_message_unref(reply);
    }
    while (dbus_connection_dispatch(bus.Connection()) == DBUS_DISPATCH_DATA_REMAINS) {
    }
}

struct Pass {
    CSessionBus* bus = nullptr;
    CTestPeer* peer = nullptr;
    bool firstSeen = false;
    bool secondSeen = false;
    bool secondReadable = false;
};

// On the first signal the peer sends a second one, which is in the socket by the time the
// handler returns: only the write that ends the pass reads it.
DBusHandlerResult OnSignal(DBusConnection*, DBusMessage* message, void* data) {
    auto* pass = static_cast<Pass*>(data);
    if (dbus_message_is_signal(message, kInterface, "First")) {
        pass->firstSeen = true;
        SendTo(*pass->peer, pass->bus->UniqueName(), "Second");
        pass->secondReadable = Readable(pass->bus->PollFd());
        return DBUS_HANDLER_RESULT_HANDLED;
    }
    if (dbus_message_is_signal(message, kInterface, "Second")) {
        pass->secondSeen = true;
        return DBUS_HANDLER_RESULT_HANDLED;
    }
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

// What a pass reads it handles: a message left in the connection's queue would wait for
// something else to arrive, as the loop's poll does not wake for data off the socket already.
TEST(SessionBus, APassHandlesWhatItsFinalWriteRead) {
    CSessionBus bus;
    ASSERT_TRUE(bus.Open()) << "no session bus";
    CTestPeer peer;
    ASSERT_TRUE(peer.IsOpen());
    Pass pass{&bus, &peer};
    ASSERT_TRUE(dbus_connection_add_filter(bus.Connection(), &OnSignal, &pass, nullptr));
    Settle(bus);

    SendTo(peer, bus.UniqueName(), "First");
    ASSERT_TRUE(Readable(bus.PollFd()));
    bus.Dispatch();
    EXPECT_TRUE(pass.firstSeen);
    ASSERT_TRUE(pass.secondReadable);
    EXPECT_TRUE(pass.secondSeen) << "the second signal was read but left undispatched";
    dbus_connection_remove_filter(bus.Connection(), &OnSignal, &pass);
}

} // namespace
