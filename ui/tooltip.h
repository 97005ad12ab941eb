// The common-controls tooltip that one user-interface thread shares (ThreadUiState owns it):
// toolkit windows register themselves as window tools and answer TTN_GETDISPINFOW with their
// tooltip text, and the progress control registers its rectangles. A tooltip window that could
// not be created leaves the handle NULL, and every message then goes to no window. Used on its
// thread only.
//
// Tool records: every record this class fills has cbSize 44 and a NULL text pointer, and a
// record handed in to be filled must carry a NULL text pointer or a buffer that holds the
// tool's whole text: the control copies the whole text into any buffer it is given.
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

  // TTM_GETTOOLINFOW for the tool that the record names; throws base::win32::Error when there
  // is none. The other forms name the window's tool, or the tool (hwnd, id), themselves.
  void GetToolInfo(TOOLINFOW* info);
  void GetToolInfo(Window* window, TOOLINFOW* info);
  void GetToolInfo(HWND hwnd, UINT id, TOOLINFOW* info);
  void SetToolInfo(TOOLINFOW* info);
  void SetToolRect(const RECT& rect, HWND hwnd, UINT id);

  void Activate(bool active);
  // TTM_SETDELAYTIME with ms kept within -1 (the default) and 65535.
  void SetDelayTime(DWORD which, int ms);
  void SetInitialDelay(int ms) { SetDelayTime(TTDT_INITIAL, ms); }
  void SetAutoPopDelay(int ms) { SetDelayTime(TTDT_AUTOPOP, ms); }
  void SetReshowDelay(int ms) { SetDelayTime(TTDT_RESHOW, ms); }
  void SetMargin(const RECT& margin);
  void SetTipBkColor(COLORREF colour);
  void SetTipTextColor(COLORREF colour);
  // TTM_SETTITLEW with a standard icon number (TTI_NONE, TTI_INFO, ...) or an icon handle;
  // throws base::win32::Error when the title is refused.
  void SetTitle(const wchar_t* title, UINT_PTR icon);
  void Pop();
  void Update();
  void Show();
  // Hands a mouse message that window received to the tooltip (TTM_RELAYEVENT), for tools
  // without TTF_SUBCLASS. The message is relayed as the window's own, point and time 0: the
  // control finds the tool by the window and the message's client coordinates.
  void RelayEvent(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

  HWND GetHandle() const { return handle_; }

 private:
  HWND handle_;
};

}  // namespace ui
