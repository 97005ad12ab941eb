// The root of the window toolkit: a tree of layout elements that mirrors the window hierarchy.
// Each element keeps one placement record (ElementLayout); when its client area moves or
// changes size, its children follow their anchors. An element paints its windowless children;
// child windows paint themselves.
//
// Ownership: the tree owns none of its members. Parent, child and sibling links are plain
// pointers; an element unlinks its children (they live on with no parent) and itself from its
// parent when it is destroyed. An element belongs to the thread of the window it mirrors and
// is used without locks.
#pragma once

#include <cstdint>

#include "foundation/base/platform.h"
#include "ui/class_id.h"
#include "ui/element_layout.h"

namespace ui {

class Element {
 public:
  Element();
  virtual ~Element();
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  UI_DECLARE_CLASS_ID();
  virtual bool IsKindOf(ClassId id) const;
  virtual ClassId GetClassId() const;
  // Paints the element; the default paints its windowless children.
  virtual void Paint(HDC hdc, const RECT* clip);
  // Paints the complete, non-empty windowless children inside the clip, each with the
  // viewport moved to its position. Throws base::win32::Error when the origin cannot be set.
  virtual void PaintChildren(HDC hdc, const RECT* clip);
  virtual void OnParentChanged(Element* newParent);
  virtual void OnChildAdded(Element* child);
  virtual void OnChildRemoved(Element* child);
  // After a notified change of the layout (SetBounds and its forms).
  virtual void OnBoundsChanged(const ElementLayout* oldLayout, const ElementLayout* newLayout);

  // Appends child at the end of the children. A child of another parent is taken from it
  // first; NULL, this element, one of its ancestors, or a child already here change nothing.
  void AddChild(Element* child);
  // Unlinks one of the children; any other element changes nothing.
  void RemoveChild(Element* child);
  void SetParent(Element* newParent);
  Element* GetParent() const { return parent_; }
  Element* GetFirstChild() const { return first_child_; }
  Element* GetLastChild() const { return last_child_; }
  Element* GetNextSibling() const { return next_sibling_; }
  Element* GetPreviousSibling() const { return previous_sibling_; }

  // Merges the values whose LayoutMask bits are given (bits above 15 are ignored), with
  // notification.
  void SetBounds(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t mask);
  void SetPosition(int32_t x, int32_t y);
  void SetSize(int32_t w, int32_t h);
  // Merges a record without notification: what the system has already done to a window.
  void UpdateBounds(const ElementLayout& layout);
  void SetAnchor(Anchor anchor) { anchor_ = anchor; }
  Anchor GetAnchor() const { return anchor_; }

  // The stored values, whatever the mask says.
  void GetLayout(ElementLayout* layout) const;
  void GetBounds(int* x, int* y, int* w, int* h) const;
  void GetRect(RECT* rect) const;
  SIZE GetSize() const;
  void GetPosition(int* x, int* y) const;
  void GetClientBounds(int* x, int* y, int* w, int* h) const;
  void GetClientRect(RECT* rect) const;
  SIZE GetClientSize() const;

 protected:
  // Merges rec into the layout; notifies when asked and something changed, and moves the
  // anchored children by the movement of a complete client area.
  void Relayout(const ElementLayout& rec, bool notify);
  // Moves or stretches this element by its anchor for a parent whose client area moved by
  // (dx, dy) and grew by (dw, dh).
  void ApplyAnchor(int32_t dx, int32_t dy, int32_t dw, int32_t dh);

 private:
  bool IsAncestorOrSelf(const Element* element) const;

  Element* parent_;
  Element* first_child_;
  Element* last_child_;
  Element* next_sibling_;
  Element* previous_sibling_;
  ElementLayout layout_;
  Anchor anchor_;
};

}  // namespace ui
