/*
 * Maps an error number to its report code by table position, so the table must keep the enum's
 * order.
 */
#include "host/thunderbird/extension_error_code.h"

namespace host {

int ExtensionErrorReportCode(uint32_t errorCode) {
  static constexpr int kReportCodes[] = {0, 1, 4115, 4114, 4117, 19, 4116};
  constexpr uint32_t kCount = sizeof(kReportCodes) / sizeof(kReportCodes[0]);
  return kReportCodes[errorCode < kCount ? errorCode : kExtensionError];
}

}  // namespace host
