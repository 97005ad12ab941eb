// The error report: an error code and the operation that failed give a message, an optional
// reason and a kind, shown in a message box in the current user-interface language.
#pragma once

#include <cstdint>

namespace base {

// Kind argument of ShowErrorBox; any value but these two shows a warning.
enum MessageKind : int {
  kMessageInformation = 0,
  kMessageWarning = 1,
  kMessageError = 2,
};

// Operation argument of ReportError: what failed decides the default message.
enum ReportOperation : int {
  kOperationOther = 0,       // no default message; only for codes with their own message
  kOperationCheckMail = 1,
  kOperationShowStatus = 2,
};

// Shows the report of a known code (true, whatever the box returned); an unknown code shows
// nothing and gives false.
bool ReportError(int code, int operation);

// Composes and shows the box: text textId, a reason line when reasonId is not 0, and for an
// error the code line. True when the user closed it with OK; false and no box when any of its
// texts cannot be loaded.
bool ShowErrorBox(uint32_t textId, uint32_t reasonId, uint32_t errorCode, int kind);

// Closes the report windows before an error box appears. Empty until the report windows exist;
// the plug-in core installs it. Returns the previous function.
using CloseReportWindowsFunction = void (*)(bool includingSummary);
CloseReportWindowsFunction SetCloseReportWindowsFunction(CloseReportWindowsFunction function);
// Calls the installed function; nothing without one (no core).
void CloseReportWindows(bool includingSummary);

}  // namespace base
