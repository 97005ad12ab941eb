/*
 * Adapts the system edit control to the toolkit's Window: Create packs its arguments into
 * CreateParams, PreCreate sets the class name and adds styles, and messages go to
 * NativeControlProc.
 */
#include "ui/edit.h"

#include "ui/native_control.h"

namespace ui {

namespace {

constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

}  // namespace

UI_DEFINE_CLASS_ID(Edit)

bool Edit::IsKindOf(ClassId id) const { return id == StaticClassId() || Window::IsKindOf(id); }

ClassId Edit::GetClassId() const { return StaticClassId(); }

void Edit::PreCreate(CreateParams& params) {
  Window::PreCreate(params);
  params.className = L"EDIT";
  // OR keeps the style bits already in params, while the class name above is replaced outright.
  params.style |= kStyle;
}

bool Edit::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return NativeControlProc(this, msg, wParam, lParam, result);
}

void Edit::Create(uint32_t style, uint32_t exStyle, Window* parent, int32_t x, int32_t y,
                  int32_t cx, int32_t cy) {
  CreateParams params;
  params.style = style;
  params.exStyle = exStyle;
  params.x = x;
  params.y = y;
  params.cx = cx;
  params.cy = cy;
  // Without a parent, the field keeps the default that CreateParams gives it.
  if (parent != nullptr) params.parent = parent->GetHandle();
  Window::Create(params);
}

void Edit::SetLimitText(int32_t count) {
  SendMessage(EM_SETLIMITTEXT, static_cast<WPARAM>(count < 0 ? 0 : count), 0);
}

}  // namespace ui
