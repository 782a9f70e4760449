// Runs the tests on a session bus of their own: unless this process already is inside one that
// this main started, it starts itself again under dbus-run-session, so every test run (CTest
// starts one per case) has a fresh bus that ends with it. Listing the tests needs no bus.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool OnlyListing(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) {
            return true;
        }
    }
    return false;
}

int RunUnderOwnBus(int argc, char** argv) {
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0) {
        std::perror("readlink /proc/self/exe");
        return 1;
    }
    self[length] = '\0';
    setenv("VELTRANE_OWN_TEST_BUS", "1", 1);
    std::vector<char*> args;
    std::string runner = "dbus-run-session";
    std::string separator = "--";
    args.push_back(runner.data());
    args.push_back(separator.data());
    args.push_back(self);
    for (int i = 1; i < argc; ++i) {
        args.push_back(argv[i]);
    }
    args.push_back(nullptr);
    execvp(args[0], args.data());
    std::perror("dbus-run-session");
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("VELTRANE_OWN_TEST_BUS") == nullptr && !OnlyListing(argc, argv)) {
        return RunUnderOwnBus(argc, argv);
    }
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    dbus_shutdown();
    return result;
}
