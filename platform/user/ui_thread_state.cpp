/*
 * A function-local thread_local gives each calling thread its own lazily built record.
 */
#include "platform/user/ui_thread_state.h"

UiThreadState& CurrentThreadState() {
    thread_local UiThreadState state;
    return state;
}
