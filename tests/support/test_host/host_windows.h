// The mail client's windows as the component looks for them: a visible top-level
// "MozillaUIWindowClass" titled "Inbox - Mozilla Thunderbird" holding, two levels down, a
// visible "MozillaWindowClass" child 3050 pixels wide (the command window). Decoys come first
// in the system's enumeration order: a top-level window whose title ends in lower-case
// "thunderbird", a hidden one and a childless one with the right title, and under the main
// window children 3000 and 3100 pixels wide and an invisible one 3050 wide.
//
// User-interface thread only; the object owns the windows and destroys them with itself.
#pragma once

#include <vector>

#include "foundation/base/platform.h"

namespace test_host {

inline constexpr wchar_t kMainClass[] = L"MozillaUIWindowClass";
inline constexpr wchar_t kChildClass[] = L"MozillaWindowClass";
inline constexpr wchar_t kMainTitle[] = L"Inbox - Mozilla Thunderbird";
inline constexpr int kCommandWindowWidth = 3050;

class HostWindows {
 public:
  HostWindows() = default;
  HostWindows(const HostWindows&) = delete;
  HostWindows& operator=(const HostWindows&) = delete;
  ~HostWindows();

  // Creates every window; false (with the Win32 error in *error) when one cannot be made or
  // the decoys do not come first in enumeration order.
  [[nodiscard]] bool Create(DWORD* error);

  HWND main_window() const { return main_; }
  HWND command_window() const { return command_; }
  // The command window's procedure as the host made it; another one means it was subclassed.
  WNDPROC command_procedure() const { return command_procedure_; }
  // The decoys, top-level first, then the children; for tests.
  const std::vector<HWND>& decoys() const { return decoys_; }

 private:
  HWND MakeTopLevel(const wchar_t* title, bool visible);
  HWND MakeChild(HWND parent, int width, bool visible);
  void Arrange(HWND invisibleMain);
  bool DecoysComeFirst() const;

  HWND main_ = nullptr;
  HWND command_ = nullptr;
  WNDPROC command_procedure_ = nullptr;
  std::vector<HWND> decoys_;
  std::vector<HWND> top_levels_;
};

// The command window of another host process: the first visible "MozillaWindowClass" child,
// 3001 to 3099 pixels wide, of a visible top-level window of the class and title above in
// process pid. nullptr when there is none.
HWND FindCommandWindowOf(DWORD pid);

}  // namespace test_host
