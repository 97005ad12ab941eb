// A wrapper of the system's edit control (class "EDIT"; WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS
// | WS_CLIPCHILDREN added to the caller's style). Painting is the system class's. Used on its
// window's thread.
#pragma once

#include <cstdint>

#include "ui/window.h"

namespace ui {

class Edit : public Window {
 public:
  Edit() = default;
  ~Edit() override = default;

  UI_DECLARE_CLASS_ID();
  bool IsKindOf(ClassId id) const override;
  ClassId GetClassId() const override;
  void PreCreate(CreateParams& params) override;
  bool WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  // Creates the field as a child of parent (NULL for none) with the given styles and place.
  // Throws as Window::Create.
  void Create(uint32_t style, uint32_t exStyle, Window* parent, int32_t x, int32_t y, int32_t cx,
              int32_t cy);
  using Window::Create;
  // EM_SETLIMITTEXT; a negative count is sent as 0 (the control's own largest limit).
  void SetLimitText(int32_t count);
};

}  // namespace ui
