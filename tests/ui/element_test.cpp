// The layout tree on its own: merging records, client areas, anchors, the tree's links, and
// which children PaintChildren paints (read back from a memory bitmap).
#include "ui/element.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/ui_testing/memory_canvas.h"
#include "ui/window.h"
#include "ui/windowless_element.h"

using ui::Element;
using ui::ElementLayout;

namespace {

// Counts notifications.
class RecordingElement : public Element {
 public:
  void OnBoundsChanged(const ElementLayout* oldLayout, const ElementLayout* newLayout) override {
    ++notifications;
    lastOld = *oldLayout;
    lastNew = *newLayout;
  }
  int notifications = 0;
  ElementLayout lastOld, lastNew;
};

ElementLayout LayoutOf(const Element& e) {
  ElementLayout l;
  e.GetLayout(&l);
  return l;
}

TEST(ElementTest, ConstructionLeavesEverythingUnset) {
  Element e;
  const ElementLayout l = LayoutOf(e);
  EXPECT_EQ(-1, l.x);
  EXPECT_EQ(-1, l.h);
  EXPECT_EQ(0, l.mask);
  EXPECT_EQ(-1, l.clientW);
  EXPECT_EQ(0, l.clientValid);
  EXPECT_EQ(ui::kAnchorDefault, e.GetAnchor());
  EXPECT_EQ(nullptr, e.GetParent());
}

struct MergeCase {
  const char* what;
  int x, y, w, h;
  uint8_t mask;
  int notifications;  // after the step
  ElementLayout expected;
};

TEST(ElementTest, MergeSteps) {
  // One element through a sequence of SetBounds calls; each row is applied to the state the
  // rows before it left.
  const MergeCase kSteps[] = {
      {"mask 0 changes nothing", 5, 5, 5, 5, 0, 0, {-1, -1, -1, -1, 0, -1, -1, -1, -1, 0}},
      {"bits above 15 are ignored", 5, 5, 5, 5, 0xF0, 0, {-1, -1, -1, -1, 0, -1, -1, -1, -1, 0}},
      {"size without client area gives the client area", -1, -1, 100, 50, 12, 1,
       {-1, -1, 100, 50, 12, 0, 0, 100, 50, 1}},
      {"the same size again changes nothing", -1, -1, 100, 50, 12, 1,
       {-1, -1, 100, 50, 12, 0, 0, 100, 50, 1}},
      {"a larger size grows the client area by the difference", -1, -1, 120, 60, 12, 2,
       {-1, -1, 120, 60, 12, 0, 0, 120, 60, 1}},
      {"the position completes the mask", 7, 8, -1, -1, 3, 3,
       {7, 8, 120, 60, 15, 0, 0, 120, 60, 1}},
      {"x alone", 9, 0, 0, 0, 1, 4, {9, 8, 120, 60, 15, 0, 0, 120, 60, 1}},
      {"x again", 9, 0, 0, 0, 1 | 0x10, 4, {9, 8, 120, 60, 15, 0, 0, 120, 60, 1}},
  };
  RecordingElement e;
  for (const MergeCase& c : kSteps) {
    e.SetBounds(c.x, c.y, c.w, c.h, c.mask);
    const ElementLayout l = LayoutOf(e);
    EXPECT_EQ(c.notifications, e.notifications) << c.what;
    EXPECT_EQ(c.expected.x, l.x) << c.what;
    EXPECT_EQ(c.expected.y, l.y) << c.what;
    EXPECT_EQ(c.expected.w, l.w) << c.what;
    EXPECT_EQ(c.expected.h, l.h) << c.what;
    EXPECT_EQ(c.expected.mask, l.mask) << c.what;
    EXPECT_EQ(c.expected.clientX, l.clientX) << c.what;
    EXPECT_EQ(c.expected.clientY, l.clientY) << c.what;
    EXPECT_EQ(c.expected.clientW, l.clientW) << c.what;
    EXPECT_EQ(c.expected.clientH, l.clientH) << c.what;
    EXPECT_EQ(c.expected.clientValid, l.clientValid) << c.what;
  }
  EXPECT_EQ(7, e.lastOld.x);  // the last notification carried both layouts
  EXPECT_EQ(9, e.lastNew.x);
}

TEST(ElementTest, UpdateBoundsMergesWithoutNotification) {
  RecordingElement e;
  ElementLayout rec;
  rec.x = 1;
  rec.y = 2;
  rec.w = 30;
  rec.h = 40;
  rec.mask = 15;
  rec.clientX = 3;
  rec.clientY = 4;
  rec.clientW = 24;
  rec.clientH = 32;
  rec.clientValid = 1;
  e.UpdateBounds(rec);
  EXPECT_EQ(0, e.notifications);
  RECT client;
  e.GetClientRect(&client);
  EXPECT_EQ(3, client.left);
  EXPECT_EQ(36, client.bottom);
  RECT r;
  e.GetRect(&r);
  EXPECT_EQ(31, r.right);
  EXPECT_EQ(42, r.bottom);
  // A window grown by the system keeps its border: the client area follows the outer size.
  e.SetSize(40, 50);
  EXPECT_EQ(34, e.GetClientSize().cx);
  EXPECT_EQ(42, e.GetClientSize().cy);
}

struct AnchorCase {
  const char* what;
  uint32_t anchor;
  RECT expected;  // x, y, w, h of the child after the parent moved and grew
};

TEST(ElementTest, ChildrenFollowTheirAnchors) {
  // The parent's client area moves by (+5, +3) and grows by 20 x 10; every child starts at
  // (10, 10) with size 30 x 20.
  const AnchorCase kCases[] = {
      {"Left|Top stays", ui::kAnchorLeft | ui::kAnchorTop, {10, 10, 30, 20}},
      {"Left|Right gets wider by the growth", ui::kAnchorLeft | ui::kAnchorRight | ui::kAnchorTop,
       {10, 10, 50, 20}},
      {"Right alone moves right by the growth", ui::kAnchorRight | ui::kAnchorTop,
       {30, 10, 30, 20}},
      {"Top|Bottom gets taller", ui::kAnchorLeft | ui::kAnchorTop | ui::kAnchorBottom,
       {10, 10, 30, 30}},
      {"Bottom alone moves down", ui::kAnchorLeft | ui::kAnchorBottom, {10, 20, 30, 20}},
      {"no anchor keeps its place on the screen", 0, {5, 7, 30, 20}},
  };
  for (const AnchorCase& c : kCases) {
    Element parent, child;
    parent.SetBounds(0, 0, 100, 50, 15);
    parent.AddChild(&child);
    child.SetAnchor(static_cast<ui::Anchor>(c.anchor));
    child.SetBounds(10, 10, 30, 20, 15);
    parent.SetBounds(5, 3, 120, 60, 15);
    int x, y, w, h;
    child.GetBounds(&x, &y, &w, &h);
    EXPECT_EQ(c.expected.left, x) << c.what;
    EXPECT_EQ(c.expected.top, y) << c.what;
    EXPECT_EQ(c.expected.right, w) << c.what;
    EXPECT_EQ(c.expected.bottom, h) << c.what;
  }
}

TEST(ElementTest, ChildrenMoveOnlyOnceTheParentIsComplete) {
  Element parent, child;
  parent.AddChild(&child);
  child.SetAnchor(ui::kAnchorRight);
  child.SetBounds(10, 10, 30, 20, 15);
  parent.SetSize(100, 50);
  parent.SetSize(120, 60);  // no position yet: the children stay
  int x, y, w, h;
  child.GetBounds(&x, &y, &w, &h);
  EXPECT_EQ(10, x);
  parent.SetPosition(0, 0);  // completes the layout: nothing has moved relative to it
  child.GetBounds(&x, &y, &w, &h);
  EXPECT_EQ(10, x);
  EXPECT_EQ(10, y);
  parent.SetSize(130, 60);
  child.GetBounds(&x, &y, &w, &h);
  EXPECT_EQ(20, x);
}

std::vector<Element*> ChildrenOf(const Element& e) {
  std::vector<Element*> list;
  for (Element* c = e.GetFirstChild(); c != nullptr; c = c->GetNextSibling()) list.push_back(c);
  return list;
}

TEST(ElementTest, TreeLinksStayConsistent) {
  Element a, b, c, d;
  a.AddChild(&b);
  a.AddChild(&c);
  a.AddChild(&c);  // a repeat changes nothing
  EXPECT_EQ((std::vector<Element*>{&b, &c}), ChildrenOf(a));
  b.AddChild(&d);
  // Adding a child of another parent takes it from there first.
  a.AddChild(&d);
  EXPECT_TRUE(ChildrenOf(b).empty());
  EXPECT_EQ((std::vector<Element*>{&b, &c, &d}), ChildrenOf(a));
  EXPECT_EQ(&a, d.GetParent());
  EXPECT_EQ(&c, d.GetPreviousSibling());
  EXPECT_EQ(&d, a.GetLastChild());

  // NULL, the element itself and its ancestors are refused; a stranger is not removed.
  d.AddChild(nullptr);
  d.AddChild(&d);
  d.AddChild(&a);
  EXPECT_TRUE(ChildrenOf(d).empty());
  EXPECT_EQ(nullptr, a.GetParent());
  b.RemoveChild(&c);
  EXPECT_EQ(&a, c.GetParent());

  a.RemoveChild(&c);
  EXPECT_EQ((std::vector<Element*>{&b, &d}), ChildrenOf(a));
  EXPECT_EQ(&b, d.GetPreviousSibling());
  EXPECT_EQ(nullptr, c.GetNextSibling());

  c.SetParent(&b);
  EXPECT_EQ(&b, c.GetParent());
  EXPECT_EQ((std::vector<Element*>{&c}), ChildrenOf(b));
}

TEST(ElementTest, DestroyedParentLeavesItsChildrenWithoutParent) {
  Element child1, child2;
  {
    Element parent;
    parent.AddChild(&child1);
    parent.AddChild(&child2);
  }
  EXPECT_EQ(nullptr, child1.GetParent());
  EXPECT_EQ(nullptr, child2.GetNextSibling());
  EXPECT_EQ(nullptr, child2.GetPreviousSibling());
}

TEST(ElementTest, KindTests) {
  Element e;
  ui::WindowlessElement w;
  ui::Window window;
  EXPECT_TRUE(e.IsKindOf(Element::StaticClassId()));
  EXPECT_FALSE(e.IsKindOf(ui::WindowlessElement::StaticClassId()));
  EXPECT_TRUE(w.IsKindOf(Element::StaticClassId()));
  EXPECT_TRUE(w.IsKindOf(ui::WindowlessElement::StaticClassId()));
  EXPECT_FALSE(w.IsKindOf(ui::Window::StaticClassId()));
  EXPECT_EQ(ui::Window::StaticClassId(), window.GetClassId());
  EXPECT_TRUE(window.IsKindOf(Element::StaticClassId()));
}

bool IsRed(const ui::testing::MemoryCanvas& canvas, int x, int y) {
  return canvas.ToCapture().At(x, y) == RGB(255, 0, 0);
}

TEST(ElementTest, PaintChildrenPaintsOnlyCompleteWindowlessChildrenInsideTheClip) {
  Element root;
  ui::WindowlessElement painted, empty, incomplete, outside;
  ui::Window window;  // a child window paints itself
  root.AddChild(&painted);
  root.AddChild(&empty);
  root.AddChild(&incomplete);
  root.AddChild(&outside);
  root.AddChild(&window);
  painted.SetBounds(4, 4, 10, 10, 15);
  empty.SetBounds(20, 4, 0, 0, 15);
  incomplete.SetSize(10, 10);
  incomplete.SetBounds(30, -1, -1, -1, 1);
  outside.SetBounds(40, 40, 10, 10, 15);
  window.SetBounds(20, 20, 10, 10, 15);

  ui::testing::MemoryCanvas canvas(64, 64);
  const RECT clip{0, 0, 32, 32};
  root.Paint(canvas.Get(), &clip);
  EXPECT_TRUE(IsRed(canvas, 4, 4));
  EXPECT_TRUE(IsRed(canvas, 13, 13));
  EXPECT_FALSE(IsRed(canvas, 14, 14));
  EXPECT_FALSE(IsRed(canvas, 30, 2));
  EXPECT_FALSE(IsRed(canvas, 25, 25));  // the window child
  EXPECT_FALSE(IsRed(canvas, 45, 45));  // outside the clip
  // The origin is back where it was.
  POINT origin;
  GetViewportOrgEx(canvas.Get(), &origin);
  EXPECT_EQ(0, origin.x);
  EXPECT_EQ(0, origin.y);

  // Without a clip every complete windowless child is painted; a clip cuts a child.
  root.PaintChildren(canvas.Get(), nullptr);
  EXPECT_TRUE(IsRed(canvas, 45, 45));
  ui::testing::MemoryCanvas cut(64, 64);
  const RECT half{0, 0, 8, 64};
  root.PaintChildren(cut.Get(), &half);
  EXPECT_TRUE(IsRed(cut, 7, 8));
  EXPECT_FALSE(IsRed(cut, 8, 8));
}

}  // namespace
