/*
 * Checks the rules for the one display a process can hold. Asking for it too early, installing a
 * second one and installing null must each end the process with a message on stderr, while a valid
 * install must make both accessors return that very object. The statements run in death-test
 * children, so the parent process stays without a display.
 */
#include "platform/display/headless/headless_display.h"
#include "platform/user/display_driver.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Each case runs in a process of its own: the display is the process's, installed once.
class InstalledDisplayDeathTest : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(InstalledDisplayDeathTest, AskingBeforeOneIsInstalledEndsTheProcessSayingSo) {
    EXPECT_DEATH(Display(), "^veltrane: no display is installed[^\n]*\n$");
}

TEST_F(InstalledDisplayDeathTest, ASecondDisplayEndsTheProcessSayingSo) {
    EXPECT_DEATH(
        {
            InstallDisplay(CreateHeadlessDisplay());
            InstallDisplay(CreateHeadlessDisplay());
        },
        "^veltrane: a display is already installed[^\n]*\n$");
}

TEST_F(InstalledDisplayDeathTest, NoDisplayIsNotADisplay) {
    EXPECT_DEATH(InstallDisplay(nullptr), "^veltrane: InstallDisplay was given no display\n$");
}

TEST_F(InstalledDisplayDeathTest, TheInstalledDisplayIsTheOneEveryCallReaches) {
    // The raw pointer is taken before the move empties the unique_ptr; the exit code carries the
    // comparison back.
    EXPECT_EXIT(
        {
            std::unique_ptr<DisplayDriver> display = CreateHeadlessDisplay();
            DisplayDriver* installed = display.get();
            InstallDisplay(std::move(display));
            std::exit(&Display() == installed && ActiveHeadlessDisplay() == installed ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
