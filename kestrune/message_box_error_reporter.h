#pragma once

#include "tone/error_reporter.h"

// Errors the user must see, each in a modal message box over the main window: the error icon,
// an OK button, the application's name as the caption. Called on the main thread only.
class CMessageBoxErrorReporter : public IErrorReporter {
public:
    void ReportError(std::string_view text) override;
};
