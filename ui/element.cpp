/*
 * Keeps the element tree and merges placement changes into it. SetBounds and UpdateBounds both end
 * in Relayout, which merges the record, works out the client area, notifies if asked, and passes
 * the client area's movement to the children's ApplyAnchor. That calls SetBounds in turn, so a
 * change runs down the tree until a record stays the same or a child has the default anchor. Links
 * are changed in AddChild and RemoveChild, which keep both neighbours and the end pointers in
 * step.
 */
#include "ui/element.h"

#include "foundation/base/dcheck.h"
#include "foundation/base/win32_error.h"
#include "ui/windowless_element.h"

namespace ui {

UI_DEFINE_CLASS_ID(Element)

Element::Element()
    : parent_(nullptr),
      first_child_(nullptr),
      last_child_(nullptr),
      next_sibling_(nullptr),
      previous_sibling_(nullptr),
      anchor_(kAnchorDefault) {}

// Each RemoveChild advances first_child_, so the loop ends with an empty list. The OnChildRemoved
// it calls is Element's own, since the derived part is already destroyed; the parent's override
// still runs.
Element::~Element() {
  while (first_child_ != nullptr) RemoveChild(first_child_);
  if (parent_ != nullptr) parent_->RemoveChild(this);
}

bool Element::IsKindOf(ClassId id) const { return id == StaticClassId(); }

ClassId Element::GetClassId() const { return StaticClassId(); }

void Element::Paint(HDC hdc, const RECT* clip) { PaintChildren(hdc, clip); }

void Element::PaintChildren(HDC hdc, const RECT* clip) {
  for (Element* child = first_child_; child != nullptr; child = child->next_sibling_) {
    if (!child->IsKindOf(WindowlessElement::StaticClassId())) continue;
    const ElementLayout& l = child->layout_;
    // A child given only a position still has -1 as width and height, so all four bits are
    // required.
    if (l.mask != kLayoutComplete || l.w == 0 || l.h == 0) continue;
    const RECT area{l.x, l.y, l.x + l.w, l.y + l.h};
    RECT childClip;
    if (clip != nullptr) {
      if (!IntersectRect(&childClip, &area, clip)) continue;
    } else {
      childClip = area;
    }
    POINT oldOrigin;
    if (!SetViewportOrgEx(hdc, l.x, l.y, &oldOrigin)) throw base::win32::Error();
    // Moves the clip into the child's coordinates: for a child at (10, 20), a clip of (15, 25, 40,
    // 50) becomes (5, 5, 30, 30).
    OffsetRect(&childClip, -l.x, -l.y);
    // Restore throws on failure; the destructor covers an exception from the child's Paint and
    // stays silent, because a second throw during unwinding would end the process. done is set
    // first so that a failed restore is not repeated.
    struct OriginRestore {
      HDC hdc;
      POINT origin;
      bool done = false;
      void Restore() {
        done = true;
        if (!SetViewportOrgEx(hdc, origin.x, origin.y, nullptr)) throw base::win32::Error();
      }
      ~OriginRestore() {
        if (!done) SetViewportOrgEx(hdc, origin.x, origin.y, nullptr);
      }
    } restore{hdc, oldOrigin};
    child->Paint(hdc, &childClip);
    restore.Restore();
  }
}

void Element::OnParentChanged(Element*) {}
void Element::OnChildAdded(Element*) {}
void Element::OnChildRemoved(Element*) {}
void Element::OnBoundsChanged(const ElementLayout*, const ElementLayout*) {}

bool Element::IsAncestorOrSelf(const Element* element) const {
  for (const Element* e = this; e != nullptr; e = e->parent_) {
    if (e == element) return true;
  }
  return false;
}

void Element::AddChild(Element* child) {
  // A cycle would make every walk up the tree loop for ever.
  if (child == nullptr || child->parent_ == this || IsAncestorOrSelf(child)) return;
  // Leaving the old parent clears the sibling links, which the check below relies on.
  if (child->parent_ != nullptr) child->parent_->RemoveChild(child);
  BAITWARD_DCHECK(child->next_sibling_ == nullptr && child->previous_sibling_ == nullptr);
  child->previous_sibling_ = last_child_;
  child->next_sibling_ = nullptr;
  if (last_child_ != nullptr) {
    last_child_->next_sibling_ = child;
  } else {
    first_child_ = child;
  }
  last_child_ = child;
  child->parent_ = this;
  OnChildAdded(child);
}

void Element::RemoveChild(Element* child) {
  if (child == nullptr || child->parent_ != this) return;
  if (child->previous_sibling_ != nullptr) {
    child->previous_sibling_->next_sibling_ = child->next_sibling_;
  } else {
    first_child_ = child->next_sibling_;
  }
  if (child->next_sibling_ != nullptr) {
    child->next_sibling_->previous_sibling_ = child->previous_sibling_;
  } else {
    last_child_ = child->previous_sibling_;
  }
  // Cleared before the hook, so OnChildRemoved sees an element that is already detached.
  child->parent_ = nullptr;
  child->next_sibling_ = nullptr;
  child->previous_sibling_ = nullptr;
  OnChildRemoved(child);
}

void Element::SetParent(Element* newParent) {
  if (newParent == parent_) return;
  if (parent_ != nullptr) parent_->RemoveChild(this);
  if (newParent != nullptr) newParent->AddChild(this);
  OnParentChanged(newParent);
}

void Element::SetBounds(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t mask) {
  ElementLayout rec;
  rec.x = x;
  rec.y = y;
  rec.w = w;
  rec.h = h;
  rec.mask = static_cast<uint8_t>(mask & kLayoutComplete);
  // Leaves the client area for Relayout to derive from the new size.
  rec.clientValid = 0;
  Relayout(rec, true);
}

// The -1 arguments are only fillers: the mask keeps Relayout from reading them.
void Element::SetPosition(int32_t x, int32_t y) { SetBounds(x, y, -1, -1, kLayoutPosition); }

void Element::SetSize(int32_t w, int32_t h) { SetBounds(-1, -1, w, h, kLayoutSize); }

void Element::UpdateBounds(const ElementLayout& layout) { Relayout(layout, false); }

void Element::Relayout(const ElementLayout& rec, bool notify) {
  const ElementLayout old = layout_;
  bool changed = false;
  const uint8_t mask = static_cast<uint8_t>(rec.mask & kLayoutComplete);
  struct Field {
    uint8_t bit;
    int32_t ElementLayout::*value;
  };
  static const Field kFields[] = {{kLayoutX, &ElementLayout::x},
                                  {kLayoutY, &ElementLayout::y},
                                  {kLayoutW, &ElementLayout::w},
                                  {kLayoutH, &ElementLayout::h}};
  for (const Field& f : kFields) {
    if (!(mask & f.bit)) continue;
    // A value set for the first time counts as a change even if it equals the -1 placeholder.
    if (!(layout_.mask & f.bit) || layout_.*f.value != rec.*f.value) {
      layout_.*f.value = rec.*f.value;
      layout_.mask |= f.bit;
      changed = true;
    }
  }

  if (rec.clientValid) {
    if (!layout_.clientValid || layout_.clientX != rec.clientX || layout_.clientY != rec.clientY ||
        layout_.clientW != rec.clientW || layout_.clientH != rec.clientH) {
      layout_.clientX = rec.clientX;
      layout_.clientY = rec.clientY;
      layout_.clientW = rec.clientW;
      layout_.clientH = rec.clientH;
      layout_.clientValid = 1;
      changed = true;
    }
  } else if (changed) {
    if (!layout_.clientValid) {
      // With no client area known, a full size makes it cover the whole element: SetSize(200, 100)
      // gives (0, 0, 200, 100).
      if ((mask & kLayoutSize) == kLayoutSize) {
        layout_.clientX = 0;
        layout_.clientY = 0;
        layout_.clientW = rec.w;
        layout_.clientH = rec.h;
        layout_.clientValid = 1;
      }
    } else if ((old.mask & kLayoutSize) == kLayoutSize) {
      // The frame around the client area keeps its thickness: widening from 200 to 250 takes a
      // client width of 184 to 234.
      const int32_t clientW = layout_.clientW + (layout_.w - old.w);
      const int32_t clientH = layout_.clientH + (layout_.h - old.h);
      if (clientW != layout_.clientW || clientH != layout_.clientH) {
        layout_.clientW = clientW;
        layout_.clientH = clientH;
      }
    }
  }
  if (!changed) return;

  if (notify) {
    // The hook gets copies, so a layout call made inside it cannot alter the records it is
    // comparing.
    const ElementLayout merged = layout_;
    OnBoundsChanged(&old, &merged);
  }

  // Children follow only a movement between two complete layouts: from an incomplete one the
  // differences are made of the -1 placeholders.
  const bool complete = layout_.mask == kLayoutComplete && layout_.clientValid == 1;
  const bool wasComplete = old.mask == kLayoutComplete && old.clientValid == 1;
  if (complete && wasComplete) {
    // Compares client origins in the parent's coordinates: x going from 10 to 30 with clientX at 8
    // gives 38 - 18 = 20.
    const int32_t dx = (layout_.x + layout_.clientX) - (old.x + old.clientX);
    const int32_t dy = (layout_.y + layout_.clientY) - (old.y + old.clientY);
    const int32_t dw = layout_.clientW - old.clientW;
    const int32_t dh = layout_.clientH - old.clientH;
    for (Element* child = first_child_; child != nullptr;) {
      // Read first, because the child's OnBoundsChanged may unlink it and clear its next_sibling_.
      Element* next = child->next_sibling_;
      child->ApplyAnchor(dx, dy, dw, dh);
      child = next;
    }
  }
}

void Element::ApplyAnchor(int32_t dx, int32_t dy, int32_t dw, int32_t dh) {
  if (anchor_ == kAnchorDefault) return;
  int32_t x = layout_.x, y = layout_.y, w = layout_.w, h = layout_.h;
  if (!(anchor_ & kAnchorLeft)) {
    // Right alone follows the right edge: x 140 with dw 50 becomes 190. With neither side set,
    // subtracting dx cancels the parent's movement: x 40 with dx 20 becomes 20, the same place as
    // before outside the parent.
    x = (anchor_ & kAnchorRight) ? x + dw : x - dx;
  } else if (anchor_ & kAnchorRight) {
    // Held on both sides, the child stretches: w 100 with dw 50 becomes 150.
    w += dw;
  }
  if (!(anchor_ & kAnchorTop)) {
    y = (anchor_ & kAnchorBottom) ? y + dh : y - dy;
  } else if (anchor_ & kAnchorBottom) {
    h += dh;
  }
  SetBounds(x, y, w, h, kLayoutComplete);
}

void Element::GetLayout(ElementLayout* layout) const { *layout = layout_; }

void Element::GetBounds(int* x, int* y, int* w, int* h) const {
  *x = layout_.x;
  *y = layout_.y;
  *w = layout_.w;
  *h = layout_.h;
}

// Right and bottom are exclusive, as usual for RECT. With nothing set, the placeholders give (-1,
// -1, -2, -2).
void Element::GetRect(RECT* rect) const {
  *rect = RECT{layout_.x, layout_.y, layout_.x + layout_.w, layout_.y + layout_.h};
}

SIZE Element::GetSize() const { return SIZE{layout_.w, layout_.h}; }

void Element::GetPosition(int* x, int* y) const {
  *x = layout_.x;
  *y = layout_.y;
}

void Element::GetClientBounds(int* x, int* y, int* w, int* h) const {
  *x = layout_.clientX;
  *y = layout_.clientY;
  *w = layout_.clientW;
  *h = layout_.clientH;
}

// Unlike the Win32 function of the same name, the corner need not be (0, 0): it is the offset from
// the element's own corner.
void Element::GetClientRect(RECT* rect) const {
  *rect = RECT{layout_.clientX, layout_.clientY, layout_.clientX + layout_.clientW,
               layout_.clientY + layout_.clientH};
}

SIZE Element::GetClientSize() const { return SIZE{layout_.clientW, layout_.clientH}; }

}  // namespace ui
