#pragma once

// Drives a modal run from inside: the steps run one by one from a thread timer, which fires
// only when the running loop's queue is idle, so each step sees the effects of the one before.
// Input comes through the headless display as a user's would.

#include "platform/display/headless/headless_display.h"
#include "platform/user/dialogs/dialog_api.h"
#include "platform/user/display_driver.h"
#include "platform/user/input_api.h"
#include "platform/user/message_api.h"

#include <functional>
#include <vector>

class ModalScript {
public:
    using Step = std::function<void()>;
    static constexpr INT_PTR kGaveUp = -2;

    explicit ModalScript(std::vector<Step> steps) : m_steps(std::move(steps)) {
        Current() = this;
        m_timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, Tick);
    }
    ~ModalScript() {
        KillTimer(nullptr, m_timer);
        Current() = nullptr;
    }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    bool Finished() const { return m_next >= m_steps.size(); }

    static HeadlessDisplay& Screen() { return *ActiveHeadlessDisplay(); }
    static void Key(UINT virtualKey) { Screen().TypeKey(virtualKey); }
    static void KeyWith(UINT modifier, UINT virtualKey) {
        Screen().KeyDown(modifier);
        Screen().TypeKey(virtualKey);
        Screen().KeyUp(modifier);
    }

private:
    static ModalScript*& Current() {
        static ModalScript* current = nullptr;
        return current;
    }
    // A step may start a nested modal run, during which later steps keep coming.
    static void Tick(HWND, UINT, UINT_PTR, DWORD) {
        ModalScript* script = Current();
        if (!script) {
            return;
        }
        if (script->Finished()) {
            // A run the steps failed to end is ended here, with a result no dialog gives, so
            // that a broken case fails instead of hanging.
            if (++script->m_idleTicks == kIdleTicksBeforeGivingUp) {
                EndDialog(GetActiveWindow(), kGaveUp);
            }
            return;
        }
        Step step = script->m_steps[script->m_next++];
        step();
    }

    static constexpr int kIdleTicksBeforeGivingUp = 300;

    std::vector<Step> m_steps;
    int m_idleTicks = 0;
    std::size_t m_next = 0;
    UINT_PTR m_timer = 0;
};
