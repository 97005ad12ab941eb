// What went wrong while the script side collected the selection (the errorCode argument of
// the mail methods), and the error-report code each value selects.
#pragma once

#include <cstdint>

namespace host {

enum ExtensionErrorCode : uint32_t {
  kExtensionNoError = 0,           // the strings hold one mail
  kExtensionError = 1,             // an error without details
  kExtensionNoMailSelected = 2,
  kExtensionNoFolderSelected = 3,
  kExtensionFolderNotSupported = 4,
  kExtensionNoMailHeader = 5,
  kExtensionSeveralMailsSelected = 6,
};

// The error-report code of errorCode; 0 for kExtensionNoError. A value above 6, which the
// script side does not pass, counts as kExtensionError.
int ExtensionErrorReportCode(uint32_t errorCode);

}  // namespace host
