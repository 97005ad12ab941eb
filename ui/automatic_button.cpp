/*
 * Puts the system button class and styles into the creation record after the base has filled it,
 * and passes messages to NativeControlProc.
 */
#include "ui/automatic_button.h"

#include "ui/native_control.h"

namespace ui {

void AutomaticButton::PreCreate(CreateParams& params) {
  Window::PreCreate(params);
  params.className = L"BUTTON";
  params.style |= WS_CHILD | WS_VISIBLE | button_style_;
}

bool AutomaticButton::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return NativeControlProc(this, msg, wParam, lParam, result);
}

}  // namespace ui
