// Mouse input for window tests. Real input goes through SendInput with absolute coordinates and
// reaches whatever window lies under the point, so tests that use it take the CTest resource
// lock "desktop_input" and put their window on top (WS_EX_TOPMOST). Posted input goes straight
// into one window's queue and needs no lock. Points of the Send functions are in screen
// coordinates, those of the Post functions in the window's client coordinates.
#pragma once

#include "foundation/base/platform.h"

namespace ui {
namespace testing {

// Returns false when the system refused the input.
bool SendMouseMove(POINT screen);
bool SendLeftClick(POINT screen);

// The centre of a window's client area, in screen coordinates.
POINT ClientCentreOnScreen(HWND window);

// WM_MOUSEMOVE, and WM_LBUTTONDOWN with WM_LBUTTONUP, posted to the window.
bool PostMouseMove(HWND window, POINT client);
bool PostLeftClick(HWND window, POINT client);

}  // namespace testing
}  // namespace ui
