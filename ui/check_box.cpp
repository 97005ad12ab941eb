#include "ui/check_box.h"

#include "ui/native_control.h"

namespace ui {

namespace {

constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX;

}  // namespace

UI_DEFINE_CLASS_ID(CheckBox)

bool CheckBox::IsKindOf(ClassId id) const { return id == StaticClassId() || Window::IsKindOf(id); }

ClassId CheckBox::GetClassId() const { return StaticClassId(); }

void CheckBox::PreCreate(CreateParams& params) {
  Window::PreCreate(params);
  params.className = L"BUTTON";
  params.style |= kStyle;
}

bool CheckBox::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return NativeControlProc(this, msg, wParam, lParam, result);
}

}  // namespace ui
