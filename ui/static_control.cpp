/*
 * Creates a window of the system's STATIC class with a fixed style and sends its messages through
 * the filter shared by the native wrappers.
 */
#include "ui/static_control.h"

#include "ui/native_control.h"

namespace ui {

namespace {

constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | SS_NOPREFIX;

}  // namespace

UI_DEFINE_CLASS_ID(Static)

bool Static::IsKindOf(ClassId id) const { return id == StaticClassId() || Window::IsKindOf(id); }

ClassId Static::GetClassId() const { return StaticClassId(); }

void Static::PreCreate(CreateParams& params) {
  // Runs first, so that Window's defaults cannot overwrite the class name and style set below.
  Window::PreCreate(params);
  params.className = L"STATIC";
  params.style = kStyle;
}

bool Static::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return NativeControlProc(this, msg, wParam, lParam, result);
}

}  // namespace ui
