/*
 * Answers type tests for the check box and passes other ids to Window.
 */
#include "ui/check_box.h"

namespace ui {

UI_DEFINE_CLASS_ID(CheckBox)

bool CheckBox::IsKindOf(ClassId id) const { return id == StaticClassId() || Window::IsKindOf(id); }

ClassId CheckBox::GetClassId() const { return StaticClassId(); }

}  // namespace ui
