// The tests' side of the stand-in WHOIS library: loads "Tessilyn.dll" (or takes a further load
// count on the one the code under test loaded) and calls its controls. Script lines are those
// of whois_script.h. One object per test; the library stays loaded while it lives.
#pragma once

#include <cstdint>
#include <string>

#include "engine/check_engine/whois_library.h"
#include "foundation/base/scoped_handle.h"

namespace whois_stand_in {

class WhoisStandIn {
 public:
  // Loads the library at path with LoadLibraryExA and LOAD_WITH_ALTERED_SEARCH_PATH, as the
  // engine does.
  static WhoisStandIn Load(const std::string& path);
  // A further load count on the library already loaded under the name "Tessilyn.dll".
  static WhoisStandIn FindLoaded();

  // The stand-in beside the test program ("" ) or in a subfolder of that folder.
  static std::string PathBesideProgram(const std::string& subfolder);

  WhoisStandIn(WhoisStandIn&&) = default;

  bool IsLoaded() const { return create_ != nullptr; }
  HMODULE Module() const { return module_.Get(); }
  engine::CreateWhoisSessionFunction CreateSessionEntry() const { return create_; }

  // The number of lines skipped.
  int32_t SetScript(const std::string& text) const { return set_script_(text.c_str()); }
  void ResetCounters() const { reset_counters_(); }
  void ReleaseBlocked() const { release_blocked_(); }
  int32_t QueryCount(const char* domain) const { return query_count_(domain); }
  int32_t LiveObjects() const { return live_objects_(); }
  int32_t ResetConnectionCount() const { return reset_connection_count_(); }
  int32_t SkippedLines() const { return skipped_lines_(); }
  // The number of SetProxy calls; the last host and port.
  int32_t LastProxy(std::string* host, int32_t* port) const;

 private:
  explicit WhoisStandIn(HMODULE module);

  base::ScopedModule module_;
  engine::CreateWhoisSessionFunction create_ = nullptr;
  int32_t (*set_script_)(const char*) = nullptr;
  void (*reset_counters_)() = nullptr;
  void (*release_blocked_)() = nullptr;
  int32_t (*query_count_)(const char*) = nullptr;
  int32_t (*live_objects_)() = nullptr;
  int32_t (*reset_connection_count_)() = nullptr;
  int32_t (*last_proxy_)(char*, int32_t, int32_t*) = nullptr;
  int32_t (*skipped_lines_)() = nullptr;
};

}  // namespace whois_stand_in
