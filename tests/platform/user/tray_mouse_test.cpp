/*
 * Feeds timed pointer presses, releases and moves to a translator and compares the tray mouse
 * messages that come out. Each case gets a fresh translator, so what it remembers of earlier
 * presses carries through a case but not into the next. The cases fix the double-click rule: the
 * same button, at most 500 ms apart, close together, and with no other press in between. Host
 * gestures have no pointer input and are checked as fixed message lists.
 */
#include "platform/user/tray_mouse.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Kind = TrayPointerInput::Kind;
using M = TrayMouseMessage;

// The results are joined into one flat list, so a case checks the order of the messages but not
// which input gave which.
std::vector<M> Translate(const std::vector<TrayPointerInput>& inputs) {
    CTrayMouseTranslator translator;
    std::vector<M> messages;
    for (const TrayPointerInput& input : inputs) {
        for (M message : translator.Translate(input)) {
            messages.push_back(message);
        }
    }
    return messages;
}

// The default point is the same for each press, so cases about time or buttons always meet the
// distance rule.
TrayPointerInput Press(unsigned int button, std::uint32_t time, int x = 10, int y = 10) {
    return {Kind::Press, button, x, y, time};
}
TrayPointerInput Release(unsigned int button, std::uint32_t time, int x = 10, int y = 10) {
    return {Kind::Release, button, x, y, time};
}

TEST(TrayMouse, GivesTheMessagesInTheOriginalOrder) {
    struct Case {
        const char* name;
        std::vector<TrayPointerInput> inputs;
        std::vector<M> messages;
    };
    // Time runs from press to press: 601 - 100 = 501 ms is too late, though only 451 ms have
    // passed since the release at 150. A shift of 3 pixels is too far, while 2 pixels in either
    // direction is near enough. A double-click uses up its pair, so a third press 100 ms later is
    // a plain down. Times are subtracted as unsigned 32-bit numbers: 0x40 - 0xFFFFFF00 wraps to
    // 0x140, or 320 ms, which is in time.
    const Case cases[] = {
        {"single left click", {Press(1, 100), Release(1, 150)}, {M::LeftDown, M::LeftUp}},
        {"right click", {Press(3, 100), Release(3, 150)}, {M::RightDown, M::RightUp}},
        {"double-click",
         {Press(1, 100), Release(1, 150), Press(1, 300), Release(1, 350)},
         {M::LeftDown, M::LeftUp, M::LeftDoubleClick, M::LeftUp}},
        {"second press too late",
         {Press(1, 100), Release(1, 150), Press(1, 601), Release(1, 650)},
         {M::LeftDown, M::LeftUp, M::LeftDown, M::LeftUp}},
        {"second press just in time",
         {Press(1, 100), Press(1, 600)},
         {M::LeftDown, M::LeftDoubleClick}},
        {"second press too far",
         {Press(1, 100, 10, 10), Press(1, 200, 13, 10)},
         {M::LeftDown, M::LeftDown}},
        {"second press inside the box",
         {Press(1, 100, 10, 10), Press(1, 200, 12, 8)},
         {M::LeftDown, M::LeftDoubleClick}},
        {"other button in between",
         {Press(1, 100), Press(3, 150), Press(1, 200)},
         {M::LeftDown, M::RightDown, M::LeftDown}},
        {"triple click is a double-click and a down",
         {Press(1, 100), Press(1, 200), Press(1, 300)},
         {M::LeftDown, M::LeftDoubleClick, M::LeftDown}},
        {"across the wrap of the server clock",
         {Press(1, 0xFFFFFF00u), Press(1, 0x40)},
         {M::LeftDown, M::LeftDoubleClick}},
        {"middle double-click",
         {Press(2, 100), Press(2, 200)},
         {M::MiddleDown, M::MiddleDoubleClick}},
        {"wheel gives nothing", {Press(4, 100), Release(4, 100), Press(5, 120)}, {}},
        {"moves", {{Kind::Move, 0, 5, 5, 1}, {Kind::Move, 0, 6, 5, 2}}, {M::Move, M::Move}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Translate(c.inputs), c.messages) << c.name;
    }
}

TEST(TrayMouse, HostGesturesBecomeWholeClicks) {
    // The same four messages as the double-click case above, so a window can't tell the gesture
    // from real clicks.
    EXPECT_EQ(CTrayMouseTranslator::ForActivate(),
              (std::vector<M>{M::LeftDown, M::LeftUp, M::LeftDoubleClick, M::LeftUp}));
    EXPECT_EQ(CTrayMouseTranslator::ForContextMenu(), (std::vector<M>{M::RightDown, M::RightUp}));
    EXPECT_EQ(CTrayMouseTranslator::ForSecondaryActivate(),
              (std::vector<M>{M::MiddleDown, M::MiddleUp}));
}

} // namespace
