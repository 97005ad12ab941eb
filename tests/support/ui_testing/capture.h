// Pixels of a window as it is on screen: UpdateWindow, then BitBlt from the window's own DC into
// a 32-bit top-down DIB section, copied out into a plain array. Reads through the window's own
// DC give its pixels even while another process's window lies on top, so such tests may run in
// parallel. Colours compare as blue, green and red; the fourth byte (which Wine fills) is
// dropped. A Capture is a value owned by the test that made it; it holds no GDI object.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/base/platform.h"

namespace ui {
namespace testing {

class Capture {
 public:
  enum class Area { kClient, kWindow };

  Capture() = default;
  Capture(int width, int height, std::vector<uint32_t> pixels);

  // The client area (from GetDC) or the whole window with its frame (from GetWindowDC).
  // Throws base::win32::Error when the window cannot be read.
  static Capture OfWindow(HWND window, Area area = Area::kClient);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // The pixel as a COLORREF (0x00BBGGRR); a point outside gives CLR_INVALID.
  COLORREF At(int x, int y) const;
  // How many pixels of the rectangle (clipped to the capture) have the colour.
  int Count(COLORREF colour, const RECT& area) const;
  int Count(COLORREF colour) const;

  // Rows of 0x00RRGGBB values, top row first.
  const std::vector<uint32_t>& Pixels() const { return pixels_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
};

}  // namespace testing
}  // namespace ui
