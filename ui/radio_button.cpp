#include "ui/radio_button.h"

#include "ui/native_control.h"

namespace ui {

namespace {

constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;

}  // namespace

UI_DEFINE_CLASS_ID(RadioButton)

bool RadioButton::IsKindOf(ClassId id) const { return id == StaticClassId() || Window::IsKindOf(id); }

ClassId RadioButton::GetClassId() const { return StaticClassId(); }

void RadioButton::PreCreate(CreateParams& params) {
  Window::PreCreate(params);
  params.className = L"BUTTON";
  params.style |= kStyle;
}

bool RadioButton::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return NativeControlProc(this, msg, wParam, lParam, result);
}

}  // namespace ui
