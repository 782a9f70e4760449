#pragma once

#include "kestrune/sweep_form_values.h"
#include "platform/base/win_types.h"

#include <string_view>

// What the sweep controller needs from the main window. The main window implements it; tests
// implement it with a form of plain fields.
class ISweepWindow {
public:
    virtual ~ISweepWindow() = default;

    virtual SweepFormValues& FormValues() = 0;

    // TRUE: reads the fields into the form values in the order 1002, 1003, 1004, 1005, then
    // the check box. At the first number field that does not hold a whole number it has
    // already shown "Please enter an integer." (exclamation icon), put the focus on that
    // field and returns FALSE; the values read before it are updated, the rest are not.
    // FALSE: shows the form values in the fields.
    virtual BOOL UpdateData(BOOL saveAndValidate) = 0;
    // Sets the run-at-startup check box and its form value alone, leaving the number fields
    // as the user typed them.
    virtual void ShowRunAtStartup(bool on) = 0;

    virtual void HideMainWindow() = 0;
    // Shows the window normally (SW_SHOWNORMAL) and brings it to the foreground.
    virtual void ShowMainWindow() = 0;
    // Destroys the window, which ends its modal run and so the program.
    virtual void DestroyMainWindow() = 0;
    // Asks in a modal message box owned by the window, with the buttons Yes and No, the
    // question icon and No as the default button. False only when the answer is No.
    virtual bool AskExitQuestion(std::string_view question, std::string_view caption) = 0;
    // Runs the About box modally and returns when it is closed.
    virtual void RunAboutBox() = 0;
};
