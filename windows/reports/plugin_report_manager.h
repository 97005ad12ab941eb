// The report manager that the plug-in core holds as a member. Until the bridge to the report
// library is built this is the recording stand-in; the bridge replaces this alias.
#pragma once

#include "windows/reports/report_manager_stand_in.h"

namespace windows {

using PluginReportManager = ReportManagerStandIn;

}  // namespace windows
