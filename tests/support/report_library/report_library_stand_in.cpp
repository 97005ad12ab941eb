#include "tests/support/report_library/report_library_stand_in.h"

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

std::wstring ReportLibraryStandIn::PathBesideProgram(const std::wstring& subfolder) {
  wchar_t program[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring path(program, length < MAX_PATH ? length : 0);
  path.erase(path.find_last_of(L'\\') + 1);
  if (!subfolder.empty()) path += subfolder + L"\\";
  return path + windows::kReportLibraryFileName;
}

}  // namespace quorvane_stand_in
