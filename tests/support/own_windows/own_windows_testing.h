// What the tests of the component's own windows share: a topmost host window whose client area
// is painted in one colour (the mail client's window under the progress control), real key
// input, and the thread's visible top-level windows found by class. Used on the test's thread.
#pragma once

#include <string>

#include "foundation/base/platform.h"

namespace windows {
namespace testing {

// A WS_POPUP | WS_VISIBLE topmost window at (x, y) whose client area is erased in colour; the
// object destroys it.
class HostWindow {
 public:
  HostWindow(int x, int y, int width, int height, COLORREF colour);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  HWND Get() const { return window_; }
  COLORREF Colour() const { return colour_; }

 private:
  HWND window_;
  COLORREF colour_;
  HBRUSH brush_;
};

// Key down and up through SendInput, to the window with the keyboard focus. False when the
// system refused the input.
bool SendKey(WORD virtualKey);

// The first visible top-level window of the calling thread with the class name; NULL when
// there is none.
HWND FindThreadWindow(const wchar_t* className);
// How many visible top-level windows of the calling thread have the class name.
int CountThreadWindows(const wchar_t* className);

// The window text.
std::wstring WindowText(HWND window);

// A WM_QUIT waiting in the thread's queue is taken off it; its code in *code. False when none.
bool TakeQuitMessage(int* code);

// The centre of a child window in screen coordinates.
POINT CentreOnScreen(HWND window);

}  // namespace testing
}  // namespace windows
