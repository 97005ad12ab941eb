/*
 * Supplies the radio button's class identity; creation and message handling come from its base.
 */
#include "ui/radio_button.h"

namespace ui {

UI_DEFINE_CLASS_ID(RadioButton)

bool RadioButton::IsKindOf(ClassId id) const { return id == StaticClassId() || Window::IsKindOf(id); }

ClassId RadioButton::GetClassId() const { return StaticClassId(); }

}  // namespace ui
