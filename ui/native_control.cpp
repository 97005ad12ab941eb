/*
 * Holds back the two painting messages and gives the rest to Window's own handling.
 */
#include "ui/native_control.h"

namespace ui {

bool NativeControlProc(Window* window, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (msg == WM_PAINT || msg == WM_ERASEBKGND) return false;
  // The qualified name bypasses virtual dispatch; a virtual call would come back through the
  // wrapper's override and recurse.
  return window->Window::WindowProc(msg, wParam, lParam, result);
}

}  // namespace ui
