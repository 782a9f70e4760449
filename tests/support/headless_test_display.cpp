// Linked into a test executable, this runs its tests on the headless display: installed once,
// before the first test, as a program's main installs its display.
#include "platform/display/headless/headless_display.h"

#include <gtest/gtest.h>

namespace {

class HeadlessDisplayEnvironment : public testing::Environment {
public:
    // Called again for each repetition of the tests; the process keeps its one display.
    void SetUp() override {
        if (!m_installed) {
            InstallDisplay(CreateHeadlessDisplay());
            m_installed = true;
        }
    }

private:
    bool m_installed = false;
};

[[maybe_unused]] testing::Environment* const g_headlessDisplay =
    testing::AddGlobalTestEnvironment(new HeadlessDisplayEnvironment);

} // namespace
