// The tests' side of the stand-in report library: loads "Quorvane.dll" (or takes a further
// load count on the one the code under test loaded) and finds its export and its control. One
// object per test; the library stays loaded while it lives, so a test may read the control
// after the code under test has freed the library.
#pragma once

#include <string>
#include <vector>

#include "foundation/base/scoped_handle.h"
#include "tests/support/report_library/quorvane_control.h"
#include "windows/reports/report_library.h"

namespace quorvane_stand_in {

class ReportLibraryStandIn {
 public:
  // Loads the library at path with LoadLibraryExW and LOAD_WITH_ALTERED_SEARCH_PATH.
  static ReportLibraryStandIn Load(const std::wstring& path);
  // The library beside the test program, or in a subfolder of its folder.
  static std::wstring PathBesideProgram(const std::wstring& subfolder = std::wstring());

  ReportLibraryStandIn(ReportLibraryStandIn&&) = default;

  bool IsLoaded() const { return control_ != nullptr && create_ != nullptr; }
  HMODULE Module() const { return module_.Get(); }
  windows::CreateQuorvaneFunction CreateEntry() const { return create_; }
  QuorvaneControl& Control() const { return *control_; }
  // The log lines of one operation (or note, "source") of every object of a kind
  // ("RunSummary", "Show"), without their sequence: "<object> <operation> <arguments>".
  std::vector<std::string> Calls(const std::string& kind, const std::string& operation) const;

 private:
  explicit ReportLibraryStandIn(HMODULE module);

  base::ScopedModule module_;
  windows::CreateQuorvaneFunction create_ = nullptr;
  QuorvaneControl* control_ = nullptr;
};

}  // namespace quorvane_stand_in
