// Which system libraries a test run offers: the default run has the theme library and
// AlphaBlend; variant runs disable one of them through Wine's DLL overrides ("uxtheme=d",
// "msimg32=d"), which the program reads from its environment.
#pragma once

#include <string>

#include "foundation/base/platform.h"

namespace ui {
namespace testing {

inline bool DisabledByOverrides(const char* library) {
  char value[1024] = {};
  const DWORD length = GetEnvironmentVariableA("WINEDLLOVERRIDES", value, sizeof value);
  if (length == 0 || length >= sizeof value) return false;
  const std::string overrides(value);
  const std::string entry = std::string(library) + "=d";
  for (size_t at = overrides.find(entry); at != std::string::npos;
       at = overrides.find(entry, at + 1)) {
    const bool startsEntry = at == 0 || overrides[at - 1] == ';' || overrides[at - 1] == ',';
    const size_t end = at + entry.size();
    const bool endsEntry = end == overrides.size() || overrides[end] == ';';
    if (startsEntry && endsEntry) return true;
  }
  return false;
}

inline bool RunHasAlphaBlend() { return !DisabledByOverrides("msimg32"); }
inline bool RunHasThemes() { return !DisabledByOverrides("uxtheme"); }

}  // namespace testing
}  // namespace ui
