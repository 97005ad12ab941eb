// A wrapper of the system's automatic radio button (class "BUTTON", BS_AUTORADIOBUTTON added to
// the caller's style); see automatic_button.h. Used on its window's thread.
#pragma once

#include "ui/automatic_button.h"

namespace ui {

class RadioButton : public AutomaticButton {
 public:
  RadioButton() : AutomaticButton(BS_AUTORADIOBUTTON) {}
  ~RadioButton() override = default;

  UI_DECLARE_CLASS_ID();
  bool IsKindOf(ClassId id) const override;
  ClassId GetClassId() const override;
};

}  // namespace ui
