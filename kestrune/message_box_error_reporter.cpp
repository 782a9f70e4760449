/*
 * Shows each reported text in an error box, by way of a std::string because a string_view need not
 * be null-terminated.
 */
#include "kestrune/message_box_error_reporter.h"

#include "platform/afx/cwinapp.h"
#include "platform/user/dialogs/message_box.h"

#include <string>

void CMessageBoxErrorReporter::ReportError(std::string_view text) {
    const std::string copy(text);
    AfxMessageBox(copy.c_str(), MB_OK | MB_ICONERROR);
}
