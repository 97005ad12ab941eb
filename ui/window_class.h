// Window-class descriptors that register with the toolkit's common window procedure, and the
// toolkit's own class "System.ui.Window" (registered with the component's module on first
// use). Every class registered through a descriptor is noted process-wide, so that the
// toolkit's unload can unregister it: a class outlives FreeLibrary with its procedure in the
// freed module otherwise. Registration and unregistration may run on any thread; the note is
// kept under the toolkit's lock.
#pragma once

#include <cstdint>

#include "foundation/base/platform.h"

namespace ui {

class WindowClass {
 public:
  WindowClass();
  WindowClass(const wchar_t* name, uint32_t style, HICON icon, HCURSOR cursor, HBRUSH background,
              const wchar_t* menuName, HINSTANCE instance);
  WindowClass(const WindowClass& other) = default;
  explicit WindowClass(const WNDCLASSEXW& wc);
  WindowClass& operator=(const WindowClass& other) = default;

  // RegisterClassExW with CommonWindowProc. A failed registration (the class exists already)
  // is ignored.
  void Register() const;
  // UnregisterClassW. Throws base::win32::Error when it fails.
  void Unregister() const;
  const wchar_t* GetName() const { return name_; }
  HINSTANCE GetInstance() const { return instance_; }

 private:
  const wchar_t* name_;
  uint32_t style_;
  HICON icon_;
  HCURSOR cursor_;
  HBRUSH background_;
  const wchar_t* menu_name_;
  HINSTANCE instance_;
};

// The descriptor of "System.ui.Window": style 0, the application icon, the arrow cursor,
// COLOR_WINDOW + 1, no menu, the component's own module.
const WindowClass& SystemWindowClass();

// Unregisters every class that a descriptor registered and that is still registered; classes
// with windows left stay. Never throws. Part of the toolkit's unload.
void UnregisterWindowClasses();

}  // namespace ui
