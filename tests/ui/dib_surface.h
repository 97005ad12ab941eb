// A 32-bit top-down DIB section selected into a memory DC: a drawing target whose pixels the
// test reads straight from memory. Owned by the test that made it; not for other threads.
#pragma once

#include <cstdint>

#include "foundation/base/platform.h"
#include "foundation/base/scoped_handle.h"

namespace ui {
namespace testing {

class DibSurface {
 public:
  // Filled with the colour (a COLORREF).
  DibSurface(int width, int height, COLORREF fill);
  ~DibSurface();
  DibSurface(const DibSurface&) = delete;
  DibSurface& operator=(const DibSurface&) = delete;

  HDC Dc() const { return dc_.Get(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void Fill(COLORREF colour);
  // The pixel as a COLORREF, after GdiFlush.
  COLORREF At(int x, int y) const;
  // Rows of 0x00RRGGBB, top row first.
  const uint32_t* Pixels() const;

 private:
  int width_;
  int height_;
  base::ScopedCreatedDC dc_;
  base::ScopedBitmap bitmap_;
  HGDIOBJ previous_ = nullptr;
  uint32_t* bits_ = nullptr;
};

}  // namespace testing
}  // namespace ui
