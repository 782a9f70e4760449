#pragma once

// Lets the notification area follow the pointer on its icons: the tooltip of an icon that a
// display hosts is the layer's own window, shown after the pointer rests on the icon. The
// observer sees every TrayHover, TrayLeave and TrayMouse event on the input thread as it is
// routed, before the owner's callback message is posted.

#include "platform/user/raw_input.h"

using TrayInputObserver = void (*)(const RawInputEvent& event);

// Sets the process's observer (null clears it).
void SetTrayInputObserver(TrayInputObserver observer);
// Input thread: hands the event to the observer, if any.
void ObserveTrayInput(const RawInputEvent& event);
