#include "platform/user/controls/control_api.h"
#include "platform/user/controls/control_classes.h"

#include <mutex>

void RegisterStandardControls() {
    // Classes are process-wide; registering twice would only fail, so once is enough.
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterStaticControl();
        RegisterButtonControl();
        RegisterEditControl();
        RegisterToolbarControl();
    });
}
