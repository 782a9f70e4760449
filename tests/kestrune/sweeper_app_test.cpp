// kestrune's application object at a second launch: the copy that finds another one running
// ends at the single-instance test and has installed no menu window hook, so its ExitInstance
// has none to remove.
#include "kestrune/sweeper_app.h"
#include "platform/base/handles.h"
#include "platform/shell/named_semaphore.h"
#include "xplook/menu_window_hook.h"

#include <gtest/gtest.h>

namespace {

TEST(SweeperApp, ASecondCopyEndsAtTheSingleInstanceTestWithoutTheMenuHook) {
    CSweeperApp app;
    // The first copy's marker, as a running copy holds it.
    HANDLE first = CreateSemaphoreA(nullptr, 1, 1, app.m_pszExeName);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(MenuHookUses(), 0);
    EXPECT_FALSE(MenuHookInstalled());
    app.ExitInstance();
    EXPECT_EQ(MenuHookUses(), 0) << "a removal without an install does nothing";
    EXPECT_FALSE(MenuHookInstalled());
    CloseHandle(first);
}

} // namespace
