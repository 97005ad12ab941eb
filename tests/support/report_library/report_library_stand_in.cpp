/*
 * Loads the library, resolves its two exports and searches its log for tests. When loading or
 * resolving fails, the pointers stay null, so IsLoaded must be checked before Control or Calls,
 * which both dereference the control.
 */
#include "tests/support/report_library/report_library_stand_in.h"

#include <sstream>

namespace quorvane_stand_in {

using base::platform::ResolveProc;

ReportLibraryStandIn::ReportLibraryStandIn(HMODULE module) : module_(module) {
  if (!module) return;
  create_ = ResolveProc<windows::CreateQuorvaneFunction>(module, windows::kCreateQuorvaneExport);
  const auto control = ResolveProc<GetQuorvaneControlFunction>(module, kGetQuorvaneControlExport);
  if (control != nullptr) control_ = control();
}

ReportLibraryStandIn ReportLibraryStandIn::Load(const std::wstring& path) {
  return ReportLibraryStandIn(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

std::vector<std::string> ReportLibraryStandIn::Calls(const std::string& kind,
                                                     const std::string& operation) const {
  std::vector<std::string> found;
  std::istringstream lines(control_->Log());
  std::string line;
  while (std::getline(lines, line)) {
    // In "12 RunSummary#3 Show 1", object is 2 and op is 15, the spaces around the object's name.
    const size_t object = line.find(' ');
    if (object == std::string::npos) continue;
    const size_t op = line.find(' ', object + 1);
    if (op == std::string::npos) continue;
    // Including the "#" makes the kind match whole, not as a prefix of a longer one.
    if (line.compare(object + 1, kind.size() + 1, kind + "#") != 0) continue;
    const size_t end = line.find(' ', op + 1);
    // A line without arguments has no third space, so the operation then runs to its end.
    if (line.compare(op + 1, end == std::string::npos ? std::string::npos : end - op - 1,
                     operation) != 0)
      continue;
    found.push_back(line.substr(object + 1));
  }
  return found;
}

std::wstring ReportLibraryStandIn::PathBesideProgram(const std::wstring& subfolder) {
  wchar_t program[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
  // GetModuleFileNameW returns MAX_PATH when the path does not fit; the path is then left empty
  // and the result is a bare relative file name.
  std::wstring path(program, length < MAX_PATH ? length : 0);
  path.erase(path.find_last_of(L'\\') + 1);
  if (!subfolder.empty()) path += subfolder + L"\\";
  return path + windows::kReportLibraryFileName;
}

}  // namespace quorvane_stand_in
