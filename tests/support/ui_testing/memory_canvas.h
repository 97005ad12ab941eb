// A 32-bit top-down DIB section selected into its own memory DC: something to paint into and
// read back, for tests of drawing code and for window captures. Owned by the test that made
// it, used on one thread.
#pragma once

#include <cstdint>

#include "foundation/base/platform.h"
#include "foundation/base/scoped_handle.h"
#include "tests/support/ui_testing/capture.h"

namespace ui {
namespace testing {

class MemoryCanvas {
 public:
  // Filled with the colour. Throws base::win32::Error when the DC or the bitmap cannot be made.
  MemoryCanvas(int width, int height, COLORREF fill = RGB(255, 255, 255));
  ~MemoryCanvas();
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;

  HDC Get() const { return dc_.Get(); }
  // The pixels as they are now (GDI is flushed first).
  Capture ToCapture() const;

 private:
  int width_;
  int height_;
  base::ScopedCreatedDC dc_;
  base::ScopedBitmap bitmap_;
  uint32_t* bits_;
  HGDIOBJ previous_;
};

}  // namespace testing
}  // namespace ui
