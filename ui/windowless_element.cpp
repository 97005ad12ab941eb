/*
 * Paints elements that have no window of their own and asks the hosting window to repaint when
 * they move. Both depend on the parent chain: the nearest Window ancestor is the host, and the
 * windowless elements in between contribute their positions.
 */
#include "ui/windowless_element.h"

#include "foundation/base/scoped_handle.h"
#include "foundation/base/win32_error.h"
#include "ui/window.h"

namespace ui {

UI_DEFINE_CLASS_ID(WindowlessElement)

WindowlessElement::WindowlessElement() = default;
WindowlessElement::~WindowlessElement() = default;

bool WindowlessElement::IsKindOf(ClassId id) const {
  return id == StaticClassId() || Element::IsKindOf(id);
}

ClassId WindowlessElement::GetClassId() const { return StaticClassId(); }

void WindowlessElement::Paint(HDC hdc, const RECT* clip) {
  if (clip == nullptr) return;
  base::ScopedBrush red(CreateSolidBrush(RGB(255, 0, 0)));
  if (!red) throw base::win32::Error();
  FillRect(hdc, clip, red.Get());
}

void WindowlessElement::OnBoundsChanged(const ElementLayout* oldLayout,
                                        const ElementLayout* newLayout) {
  if (newLayout->mask != kLayoutComplete) return;
  int offsetX = 0, offsetY = 0;
  Window* host = nullptr;
  // Sums the offsets up to the host. An element at (5, 5) inside a windowless parent at (20, 30)
  // lands at (25, 35) in the host; ancestors of other kinds add nothing.
  for (Element* e = GetParent(); e != nullptr; e = e->GetParent()) {
    if (e->IsKindOf(Window::StaticClassId())) {
      host = static_cast<Window*>(e);
      break;
    }
    if (e->IsKindOf(WindowlessElement::StaticClassId())) {
      int x, y;
      e->GetPosition(&x, &y);
      offsetX += x;
      offsetY += y;
    }
  }
  if (host == nullptr || host->GetHandle() == nullptr) return;
  // An incomplete old layout, as before the first placement, has no area to clear.
  if (oldLayout->mask == kLayoutComplete) {
    RECT old{oldLayout->x, oldLayout->y, oldLayout->x + oldLayout->w, oldLayout->y + oldLayout->h};
    OffsetRect(&old, offsetX, offsetY);
    // Erases, because the background must reappear where the element was; the new area is painted
    // over without erasing.
    InvalidateRect(host->GetHandle(), &old, TRUE);
  }
  RECT now{newLayout->x, newLayout->y, newLayout->x + newLayout->w, newLayout->y + newLayout->h};
  OffsetRect(&now, offsetX, offsetY);
  InvalidateRect(host->GetHandle(), &now, FALSE);
}

}  // namespace ui
