// The placement record of a layout element, copied by value: position and size in the parent's
// client coordinates, which of them are set, and the element's own client area.
#pragma once

#include <cstdint>

namespace ui {

// Which of x, y, w, h an ElementLayout holds.
enum LayoutMask : uint8_t {
  kLayoutX = 1,
  kLayoutY = 2,
  kLayoutW = 4,
  kLayoutH = 8,
  kLayoutPosition = kLayoutX | kLayoutY,
  kLayoutSize = kLayoutW | kLayoutH,
  kLayoutComplete = 15,
};

struct ElementLayout {
  int32_t x = -1;  // top-left corner in the parent's client coordinates
  int32_t y = -1;
  int32_t w = -1;  // size of the whole element
  int32_t h = -1;
  uint8_t mask = 0;  // LayoutMask bits of the values above that are set
  int32_t clientX = -1;  // client origin relative to the element's own top-left corner
  int32_t clientY = -1;
  int32_t clientW = -1;
  int32_t clientH = -1;
  uint8_t clientValid = 0;  // 1 when the four client values are set
};

// How a child follows its parent's client area. The default, Left|Top, keeps it in place.
enum Anchor : uint32_t {
  kAnchorLeft = 1,
  kAnchorTop = 2,
  kAnchorRight = 4,
  kAnchorBottom = 8,
  kAnchorDefault = kAnchorLeft | kAnchorTop,
};

}  // namespace ui
