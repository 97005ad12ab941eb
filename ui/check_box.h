// A wrapper of the system's automatic check box (class "BUTTON", BS_AUTOCHECKBOX added to
// the caller's style); see automatic_button.h. Used on its window's thread.
#pragma once

#include "ui/automatic_button.h"

namespace ui {

class CheckBox : public AutomaticButton {
 public:
  CheckBox() : AutomaticButton(BS_AUTOCHECKBOX) {}
  ~CheckBox() override = default;

  UI_DECLARE_CLASS_ID();
  bool IsKindOf(ClassId id) const override;
  ClassId GetClassId() const override;
};

}  // namespace ui
