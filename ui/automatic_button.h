// What the toolkit's wrappers of the system's automatic buttons (check box, radio button) share:
// the system class "BUTTON" with their button style added to the caller's, WS_CHILD and
// WS_VISIBLE; painting is the system class's (NativeControlProc). Their state is read and set
// with BM_GETCHECK and BM_SETCHECK through Window::SendMessage. Used on its window's thread.
#pragma once

#include "ui/window.h"

namespace ui {

class AutomaticButton : public Window {
 public:
  ~AutomaticButton() override = default;

  void PreCreate(CreateParams& params) override;
  bool WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 protected:
  // buttonStyle: BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON.
  explicit AutomaticButton(DWORD buttonStyle) : button_style_(buttonStyle) {}

 private:
  DWORD button_style_;
};

}  // namespace ui
