// Gradient fills of a rectangle between two colours, in bands of one solid colour each: a new
// brush is made only where the rounded colour changes. Calling thread's DC only.
#pragma once

#include <cstdint>

#include "foundation/base/platform.h"

namespace ui {

enum GradientFlags : uint32_t {
  kGradientHorizontal = 0,  // colour changes from left to right
  kGradientVertical = 1,    // from top to bottom
  kGradientMirrored = 2,    // FillGradientSplit: the outer colour at both ends
};

// From `from` at the start side to `to` at the end side; each band takes the colour reached
// at its far end. A NULL rectangle paints nothing.
void FillGradient(HDC dc, const RECT* rect, COLORREF from, COLORREF to, uint32_t flags);

// Two gradients meeting at a split line (splitY when vertical, else splitX; clamped into the
// rectangle) with c1 at the split. Mirrored: c2 at both outer edges. Otherwise both parts
// change at the same rate: the longer runs from c2 at its outer edge to c1, the shorter from
// c1 back towards c2 as far as that rate takes it over its length.
void FillGradientSplit(HDC dc, const RECT* rect, COLORREF c1, COLORREF c2, uint32_t flags,
                       int32_t splitX, int32_t splitY);

}  // namespace ui
