// What the toolkit's wrappers of system controls (combo box, edit, static, radio button, check
// box) share: their window procedure leaves painting and erasing to the system class, which
// draws the control as usual; every other message goes to Window's handling. Their PreCreate
// names the system class and sets the style after Window's defaults.
#pragma once

#include "foundation/base/platform.h"
#include "ui/window.h"

namespace ui {

// Window::WindowProc for every message but WM_PAINT and WM_ERASEBKGND, which stay unhandled.
bool NativeControlProc(Window* window, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

}  // namespace ui
