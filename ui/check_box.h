// A wrapper of the system's automatic check box (class "BUTTON", BS_AUTOCHECKBOX added to the
// caller's style). Its state is read and set with BM_GETCHECK and BM_SETCHECK through
// Window::SendMessage. Painting is the system class's. Used on its window's thread.
#pragma once

#include "ui/window.h"

namespace ui {

class CheckBox : public Window {
 public:
  CheckBox() = default;
  ~CheckBox() override = default;

  UI_DECLARE_CLASS_ID();
  bool IsKindOf(ClassId id) const override;
  ClassId GetClassId() const override;
  void PreCreate(CreateParams& params) override;
  bool WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

}  // namespace ui
