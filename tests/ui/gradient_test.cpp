// Gradient fills read back from a DIB section: the bands' colours along the direction, equal
// colours, empty rectangles, and the split gradient in both forms.
#include <gtest/gtest.h>

#include <set>

#include "tests/ui/dib_surface.h"
#include "ui/gradient.h"

using ui::testing::DibSurface;

namespace {

constexpr COLORREF kMarker = RGB(1, 2, 3);

TEST(FillGradient, RedFromTopToBottomOver256Rows) {
  DibSurface surface(3, 256, kMarker);
  const RECT rect = {0, 0, 3, 256};
  ui::FillGradient(surface.Dc(), &rect, RGB(0, 0, 0), RGB(255, 0, 0), ui::kGradientVertical);
  // Each band takes the colour reached at its far end: the first row already has 2.
  EXPECT_EQ(RGB(2, 0, 0), surface.At(0, 0));
  EXPECT_EQ(RGB(255, 0, 0), surface.At(2, 255));
  std::set<int> reds;
  int previous = -1;
  for (int y = 0; y < 256; ++y) {
    const COLORREF c = surface.At(1, y);
    ASSERT_EQ(0, GetGValue(c)) << y;
    ASSERT_EQ(0, GetBValue(c)) << y;
    ASSERT_GE(GetRValue(c), previous) << y;
    ASSERT_EQ(c, surface.At(0, y)) << "one colour per row";
    previous = GetRValue(c);
    reds.insert(previous);
  }
  EXPECT_GE(reds.size(), 250u);
}

TEST(FillGradient, DirectionsSizesAndRectangles) {
  struct GradientCase {
    const char* what;
    RECT rect;
    COLORREF from, to;
    uint32_t flags;
    POINT probe;
    COLORREF expected;
  };
  const GradientCase cases[] = {
      {"equal colours fill the rectangle", {2, 2, 18, 12}, RGB(9, 80, 7), RGB(9, 80, 7), 1, {17, 11},
       RGB(9, 80, 7)},
      {"left to right ends with `to`", {0, 0, 20, 4}, RGB(0, 0, 0), RGB(0, 0, 200), 0, {19, 0},
       RGB(0, 0, 200)},
      {"left to right changes along x", {0, 0, 20, 4}, RGB(0, 0, 0), RGB(0, 0, 200), 0, {0, 3},
       RGB(0, 0, 19)},
      {"height 0 paints nothing", {0, 5, 20, 5}, RGB(0, 0, 0), RGB(255, 255, 255), 1, {0, 5},
       kMarker},
      {"an inverted rectangle paints nothing", {10, 10, 0, 0}, RGB(0, 0, 0), RGB(9, 9, 9), 1,
       {5, 5}, kMarker},
      {"outside the rectangle is kept", {2, 2, 18, 12}, RGB(9, 80, 7), RGB(9, 80, 7), 1, {18, 12},
       kMarker},
  };
  for (const GradientCase& c : cases) {
    SCOPED_TRACE(c.what);
    DibSurface surface(20, 14, kMarker);
    ui::FillGradient(surface.Dc(), &c.rect, c.from, c.to, c.flags);
    EXPECT_EQ(c.expected, surface.At(c.probe.x, c.probe.y));
  }
  DibSurface surface(4, 4, kMarker);
  ui::FillGradient(surface.Dc(), nullptr, RGB(0, 0, 0), RGB(9, 9, 9), 1);
  EXPECT_EQ(kMarker, surface.At(0, 0)) << "no rectangle";
}

TEST(FillGradientSplit, MirroredAndSameSlope) {
  const COLORREF c1 = RGB(250, 250, 250);
  const COLORREF c2 = RGB(50, 50, 50);
  const RECT rect = {0, 0, 2, 100};
  struct SplitCase {
    const char* what;
    uint32_t flags;
    int32_t split;
    int top, beforeSplit, afterSplit, bottom;  // gray levels of rows 0, split - 1, split, 99
  };
  // Row 0 takes the colour of the second step: from + 2 x (to - from) / (length + 1).
  // Mirrored at 50: c2 -> c1 over rows 0-49, c1 -> c2 over 50-99.
  // Same slope at 60 (first longer): c2 -> c1, then c1 -> 250 + (50 - 250) * 41 / 61 = 115.
  // Same slope at 30 (second longer): 250 + (50 - 250) * 31 / 71 = 162 -> c1, then c1 -> c2.
  const SplitCase cases[] = {
      {"mirrored", ui::kGradientVertical | ui::kGradientMirrored, 50, 58, 250, 242, 50},
      {"same slope, first longer", ui::kGradientVertical, 60, 57, 250, 243, 115},
      {"same slope, second longer", ui::kGradientVertical, 30, 168, 250, 244, 50},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.what);
    DibSurface surface(2, 100, kMarker);
    ui::FillGradientSplit(surface.Dc(), &rect, c1, c2, c.flags, 0, c.split);
    EXPECT_EQ(c.top, GetRValue(surface.At(0, 0)));
    EXPECT_EQ(c.beforeSplit, GetRValue(surface.At(0, c.split - 1)));
    EXPECT_EQ(c.afterSplit, GetRValue(surface.At(0, c.split)));
    EXPECT_EQ(c.bottom, GetRValue(surface.At(1, 99)));
  }
  // A split outside the rectangle is clamped to its edge: one part covers it all.
  for (int32_t split : {-40, 400}) {
    SCOPED_TRACE(split);
    DibSurface surface(2, 100, kMarker);
    ui::FillGradientSplit(surface.Dc(), &rect, c1, c2, ui::kGradientVertical, 0, split);
    EXPECT_NE(kMarker, surface.At(0, 0));
    EXPECT_NE(kMarker, surface.At(1, 99));
    EXPECT_EQ(split < 0 ? 50 : 250, GetRValue(surface.At(1, 99)));
  }
  DibSurface surface(40, 2, kMarker);
  const RECT wide = {0, 0, 40, 2};
  ui::FillGradientSplit(surface.Dc(), &wide, c1, c2, ui::kGradientMirrored, 20, 999);
  EXPECT_EQ(250, GetRValue(surface.At(19, 0))) << "horizontal: splitX counts";
  EXPECT_EQ(50, GetRValue(surface.At(39, 1)));
}

}  // namespace
