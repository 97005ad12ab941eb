/*
 * Keeps a list of window classes under one lock and unregisters them on request. Neither function
 * lets an exception out.
 */
#include "windows/about/window_classes.h"

#include <string>
#include <utility>
#include <vector>

#include "foundation/base/locks.h"

namespace windows {

namespace {

struct NotedClasses {
  base::CriticalSection lock;
  std::vector<std::pair<std::wstring, HINSTANCE>> classes;
};

NotedClasses& Noted() {
  static NotedClasses noted;
  return noted;
}

}  // namespace

void NoteWindowClass(const wchar_t* name, HINSTANCE instance) {
  // An atom passed as a name is a small number, not a string that could be copied.
  if (name == nullptr || IS_INTRESOURCE(name)) return;
  try {
    NotedClasses& noted = Noted();
    base::ScopedLock lock(&noted.lock);
    for (const auto& c : noted.classes) {
      if (c.second == instance && c.first == name) return;
    }
    noted.classes.emplace_back(name, instance);
  } catch (...) {
    // Without memory the class is only left registered.
  }
}

void UnregisterWindowClasses() {
  try {
    NotedClasses& noted = Noted();
    base::ScopedLock lock(&noted.lock);
    std::vector<std::pair<std::wstring, HINSTANCE>> kept;
    for (const auto& c : noted.classes) {
      // Only a class that still has windows is kept for the next call. Any other failure, such as
      // a class already gone, drops the entry.
      if (!UnregisterClassW(c.first.c_str(), c.second) &&
          GetLastError() == ERROR_CLASS_HAS_WINDOWS) {
        kept.push_back(c);
      }
    }
    noted.classes.swap(kept);
  } catch (...) {
  }
}

}  // namespace windows
