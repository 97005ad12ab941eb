/*
 * Describes window classes, registers them with the common window procedure and remembers
 * process-wide which ones succeeded. Register adds a string-named class and its module to a shared
 * list, Unregister takes the pair out again, and UnregisterWindowClasses works through what is
 * left. The functions that touch the list hold its critical section while they do.
 */
#include "ui/window_class.h"

#include <string>
#include <utility>
#include <vector>

#include "foundation/base/locks.h"
#include "foundation/base/module_path.h"
#include "foundation/base/win32_error.h"
#include "ui/window.h"

namespace ui {

namespace {

const wchar_t kSystemWindowClassName[] = L"System.ui.Window";

// The classes registered through a descriptor, for the unload.
struct RegisteredClasses {
  base::CriticalSection lock;
  std::vector<std::pair<std::wstring, HINSTANCE>> classes;
};

RegisteredClasses& Registered() {
  static RegisteredClasses registered;
  return registered;
}

// Copies the name, so the entry stays usable after the descriptor's string is gone. A pair already
// in the list is not added twice.
void Note(const wchar_t* name, HINSTANCE instance) {
  RegisteredClasses& r = Registered();
  base::ScopedLock lock(&r.lock);
  for (const auto& c : r.classes) {
    if (c.second == instance && c.first == name) return;
  }
  r.classes.emplace_back(name, instance);
}

void Forget(const wchar_t* name, HINSTANCE instance) {
  RegisteredClasses& r = Registered();
  base::ScopedLock lock(&r.lock);
  for (auto it = r.classes.begin(); it != r.classes.end(); ++it) {
    if (it->second == instance && it->first == name) {
      r.classes.erase(it);
      return;
    }
  }
}

}  // namespace

WindowClass::WindowClass()
    : WindowClass(nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr) {}

// Keeps the pointers and handles as given: the strings must outlive the descriptor and its copies.
WindowClass::WindowClass(const wchar_t* name, uint32_t style, HICON icon, HCURSOR cursor,
                         HBRUSH background, const wchar_t* menuName, HINSTANCE instance)
    : name_(name),
      style_(style),
      icon_(icon),
      cursor_(cursor),
      background_(background),
      menu_name_(menuName),
      instance_(instance) {}

// The structure's window procedure, extra bytes and small icon are dropped, because Register sets
// its own.
WindowClass::WindowClass(const WNDCLASSEXW& wc)
    : WindowClass(wc.lpszClassName, wc.style, wc.hIcon, wc.hCursor, wc.hbrBackground,
                  wc.lpszMenuName, wc.hInstance) {}

void WindowClass::Register() const {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(WNDCLASSEXW);
  wc.style = style_;
  wc.lpfnWndProc = CommonWindowProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 0;
  wc.hInstance = instance_;
  wc.hIcon = icon_;
  wc.hCursor = cursor_;
  wc.hbrBackground = background_;
  wc.lpszMenuName = menu_name_;
  wc.lpszClassName = name_;
  wc.hIconSm = nullptr;
  // A failed registration is not noted, so the unload leaves a class that someone else registered
  // alone. Names that are atoms are skipped because they cannot be copied as strings.
  if (RegisterClassExW(&wc) != 0 && name_ != nullptr && !IS_INTRESOURCE(name_)) {
    Note(name_, instance_);
  }
}

void WindowClass::Unregister() const {
  // Throwing before Forget keeps the class noted, so the unload can still try it.
  if (!UnregisterClassW(name_, instance_)) throw base::win32::Error();
  if (name_ != nullptr && !IS_INTRESOURCE(name_)) Forget(name_, instance_);
}

const WindowClass& SystemWindowClass() {
  // The + 1 is the Windows convention for a system colour used as a class brush; it keeps colour
  // index 0 distinct from a null brush.
  static const WindowClass descriptor(
      kSystemWindowClassName, 0, LoadIconW(nullptr, IDI_APPLICATION),
      LoadCursorW(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), nullptr,
      base::GetComponentModule());
  return descriptor;
}

void UnregisterWindowClasses() {
  try {
    RegisteredClasses& r = Registered();
    base::ScopedLock lock(&r.lock);
    // Survivors are gathered apart and swapped in at the end, so the list is not changed while it
    // is walked and an exception on the way leaves it as it was.
    std::vector<std::pair<std::wstring, HINSTANCE>> kept;
    for (const auto& c : r.classes) {
      // A class that still has windows stays (and stays noted).
      if (!UnregisterClassW(c.first.c_str(), c.second) &&
          GetLastError() == ERROR_CLASS_HAS_WINDOWS) {
        kept.push_back(c);
      }
    }
    r.classes.swap(kept);
  } catch (...) {
  }
}

}  // namespace ui
