// The common-controls tooltip that one user-interface thread shares (ThreadUiState owns it):
// toolkit windows register themselves as window tools and answer TTN_GETDISPINFOW with their
// tooltip text, and the progress control registers its rectangles. A tooltip window that could
// not be created leaves the handle NULL, and every message then goes to no window. Used on its
// thread only.
#pragma once

#include "foundation/base/platform.h"

#include <commctrl.h>

namespace ui {

class Window;

class Tooltip {
 public:
  // The size of the tool records we send (TTTOOLINFOW_V2_SIZE): accepted by every version.
  static constexpr UINT kToolInfoSize = 44;

  Tooltip();
  virtual ~Tooltip();
  Tooltip(const Tooltip&) = delete;
  Tooltip& operator=(const Tooltip&) = delete;

  // TTM_ADDTOOLW; throws base::win32::Error when the tool is refused.
  void AddTool(TOOLINFOW* info);
  // The window as a subclassing tool whose text the window gives on each display.
  void AddWindowTool(Window* window);
  void DelTool(TOOLINFOW* info);
  void DelTool(HWND window);
  void DelTool(HWND hwnd, UINT id);
  void RemoveWindowTool(Window* window);

  HWND GetHandle() const { return handle_; }

 private:
  HWND handle_;
};

}  // namespace ui
