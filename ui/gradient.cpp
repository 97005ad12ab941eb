/*
 * Paints two-colour gradients as runs of solid rectangles, advancing each channel in double
 * precision and filling when the rounded colour changes. FillGradientSplit cuts the rectangle at
 * the clamped split line and hands both parts to FillGradient, choosing their end colours.
 * StartSide and EndSide return pointers into the RECT for either axis, so one loop serves both
 * directions.
 */
#include "ui/gradient.h"

#include <algorithm>

#include "foundation/base/scoped_handle.h"

namespace ui {

namespace {

struct Channels {
  double c[3];  // R, G, B
};

Channels Split(COLORREF colour) {
  return {{static_cast<double>(GetRValue(colour)), static_cast<double>(GetGValue(colour)),
           static_cast<double>(GetBValue(colour))}};
}

// The start side and the end side of the rectangle along the direction.
LONG* StartSide(RECT* r, bool vertical) { return vertical ? &r->top : &r->left; }
LONG* EndSide(RECT* r, bool vertical) { return vertical ? &r->bottom : &r->right; }

}  // namespace

void FillGradient(HDC dc, const RECT* rect, COLORREF from, COLORREF to, uint32_t flags) {
  if (!rect) return;
  const bool vertical = (flags & kGradientVertical) != 0;
  RECT band = *rect;
  const LONG s = *StartSide(&band, vertical);
  const LONG e = *EndSide(&band, vertical);
  // An inverted rectangle has nothing to paint; the loop below would not end at e.
  if (e < s) return;
  // The loop adds one step for each i from s to e inclusive, so value arrives at `to` when i == e:
  // s 0, e 3 and a channel going from 0 to 8 give steps of 2. The cast precedes the subtraction,
  // which could overflow a LONG.
  const double n = static_cast<double>(e) - s + 1;
  const Channels start = Split(from);
  const Channels end = Split(to);
  Channels step;
  Channels value = start;
  for (int i = 0; i < 3; ++i) step.c[i] = (end.c[i] - start.c[i]) / n;
  COLORREF current = from;
  for (LONG i = s;; ++i) {
    int rounded[3];
    for (int k = 0; k < 3; ++k) {
      value.c[k] += step.c[k];
      rounded[k] = static_cast<int>(value.c[k] + 0.5);
    }
    const COLORREF colour = RGB(rounded[0], rounded[1], rounded[2]);
    // At i == e the remainder is painted even if the colour never changed, as with two equal
    // colours.
    if (colour != current || i == e) {
      current = colour;
      base::ScopedBrush brush(CreateSolidBrush(current));
      *EndSide(&band, vertical) = i;
      FillRect(dc, &band, brush.Get());
      *StartSide(&band, vertical) = i;
    }
    // Tested here because a condition i <= e would never fail for the largest LONG.
    if (i == e) break;
  }
}

void FillGradientSplit(HDC dc, const RECT* rect, COLORREF c1, COLORREF c2, uint32_t flags,
                       int32_t splitX, int32_t splitY) {
  if (!rect) return;
  const bool vertical = (flags & kGradientVertical) != 0;
  RECT first = *rect;
  RECT second = *rect;
  const LONG start = *StartSide(&first, vertical);
  const LONG end = *EndSide(&first, vertical);
  if (end < start) return;
  const LONG split = std::clamp<LONG>(vertical ? splitY : splitX, start, end);
  *EndSide(&first, vertical) = split;
  *StartSide(&second, vertical) = split;
  const uint32_t direction = flags & kGradientVertical;
  if (flags & kGradientMirrored) {
    FillGradient(dc, &first, c2, c1, direction);
    FillGradient(dc, &second, c1, c2, direction);
    return;
  }
  const LONG firstLength = split - start;
  const LONG secondLength = end - split;
  const bool firstLonger = firstLength > secondLength;
  const double shorter = static_cast<double>(firstLonger ? secondLength : firstLength);
  const double longer = static_cast<double>(firstLonger ? firstLength : secondLength);
  const Channels a = Split(c1);
  const Channels b = Split(c2);
  int middle[3];
  for (int k = 0; k < 3; ++k) {
    // FillGradient takes length + 1 steps, hence the + 1 here: lengths 99 and 49 give 50 / 100, so
    // c1 0 and c2 200 make a middle of 100, and both parts change by 2 a pixel.
    middle[k] = static_cast<int>(a.c[k] + (b.c[k] - a.c[k]) * (shorter + 1) / (longer + 1));
  }
  const COLORREF middleColour = RGB(middle[0], middle[1], middle[2]);
  // Equal lengths take the else branch, where middleColour equals c2.
  if (firstLonger) {
    FillGradient(dc, &first, c2, c1, direction);
    FillGradient(dc, &second, c1, middleColour, direction);
  } else {
    FillGradient(dc, &first, middleColour, c1, direction);
    FillGradient(dc, &second, c1, c2, direction);
  }
}

}  // namespace ui
