/*
 * Ties a module handle to the controls the library exports. Load and FindLoaded differ just in how
 * they get the handle; the constructor then looks up the exports. The session entry is looked up
 * last, and IsLoaded looks at that pointer alone, so a test must check IsLoaded before it uses a
 * control: the wrappers call their pointers without a check.
 */
#include "tests/support/whois_library/whois_stand_in_control.h"

namespace whois_stand_in {

using base::platform::ResolveProc;

WhoisStandIn::WhoisStandIn(HMODULE module) : module_(module) {
  if (!module) return;
  set_script_ = ResolveProc<int32_t (*)(const char*)>(module, "StandInSetScript");
  reset_counters_ = ResolveProc<void (*)()>(module, "StandInResetCounters");
  release_blocked_ = ResolveProc<void (*)()>(module, "StandInReleaseBlocked");
  query_count_ = ResolveProc<int32_t (*)(const char*)>(module, "StandInQueryCount");
  live_objects_ = ResolveProc<int32_t (*)()>(module, "StandInLiveObjects");
  reset_connection_count_ = ResolveProc<int32_t (*)()>(module, "StandInResetConnectionCount");
  last_proxy_ = ResolveProc<int32_t (*)(char*, int32_t, int32_t*)>(module, "StandInLastProxy");
  skipped_lines_ = ResolveProc<int32_t (*)()>(module, "StandInSkippedLines");
  const bool controls = set_script_ && reset_counters_ && release_blocked_ && query_count_ &&
                        live_objects_ && reset_connection_count_ && last_proxy_ && skipped_lines_;
  // Only a library with every control counts as loaded.
  if (controls) {
    create_ = ResolveProc<engine::CreateWhoisSessionFunction>(module,
                                                              engine::kCreateWhoisSessionExport);
  }
}

WhoisStandIn WhoisStandIn::Load(const std::string& path) {
  // With this flag Windows looks for the library's own dependencies starting in its folder, and
  // the path should be absolute.
  return WhoisStandIn(LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

WhoisStandIn WhoisStandIn::FindLoaded() {
  HMODULE module = nullptr;
  // Flags of 0 add one to the module's load count, so the library stays loaded even if the code
  // under test frees its own handle.
  if (!GetModuleHandleExA(0, engine::kWhoisLibraryFileName, &module)) module = nullptr;
  return WhoisStandIn(module);
}

std::string WhoisStandIn::PathBesideProgram(const std::string& subfolder) {
  char program[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
  // A length of MAX_PATH means a truncated name, which is dropped. The erase below then gets npos
  // + 1, which is 0, and leaves the path empty.
  std::string path(program, length < MAX_PATH ? length : 0);
  // Keeps the last backslash: in "C:\t\run.exe" it is at index 4, so erasing from 5 leaves
  // "C:\t\".
  path.erase(path.find_last_of('\\') + 1);
  if (!subfolder.empty()) path += subfolder + "\\";
  return path + engine::kWhoisLibraryFileName;
}

int32_t WhoisStandIn::LastProxy(std::string* host, int32_t* port) const {
  char buffer[512];
  const int32_t calls = last_proxy_(buffer, sizeof(buffer), port);
  if (host) *host = buffer;
  return calls;
}

}  // namespace whois_stand_in
