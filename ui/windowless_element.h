// A layout element without a window of its own, painted by the window that hosts it (the
// first ancestor that is a Window). Its paint fills its area with pure red: the toolkit's
// marker of where windowless elements lie. Owned and used like any Element.
#pragma once

#include "ui/element.h"

namespace ui {

class WindowlessElement : public Element {
 public:
  WindowlessElement();
  ~WindowlessElement() override;

  UI_DECLARE_CLASS_ID();
  bool IsKindOf(ClassId id) const override;
  ClassId GetClassId() const override;
  // Fills the clip rectangle with red (COLORREF 0x0000FF). Throws base::win32::Error when
  // the brush cannot be made.
  void Paint(HDC hdc, const RECT* clip) override;
  // Invalidates the old area (erasing) and the new one in the hosting window, both shifted by
  // the positions of the windowless ancestors on the way up.
  void OnBoundsChanged(const ElementLayout* oldLayout, const ElementLayout* newLayout) override;
};

}  // namespace ui
