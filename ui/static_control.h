// A wrapper of the system's static text control. Its style is replaced by WS_CHILD |
// WS_VISIBLE | SS_NOPREFIX whatever the caller gives, so an ampersand in its text shows as it
// is. Painting is the system class's. Used on its window's thread.
#pragma once

#include "ui/window.h"

namespace ui {

class Static : public Window {
 public:
  Static() = default;
  ~Static() override = default;

  UI_DECLARE_CLASS_ID();
  bool IsKindOf(ClassId id) const override;
  ClassId GetClassId() const override;
  void PreCreate(CreateParams& params) override;
  bool WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

}  // namespace ui
