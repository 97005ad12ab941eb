/*
 * Copies a window's pixels into a plain array and answers questions about their colours. OfWindow
 * paints what is pending, measures the chosen area, blits it into a MemoryCanvas and returns the
 * canvas's copy, so both the window's DC and the canvas are gone when the caller gets the Capture.
 * At and Count then work on the array alone and never touch the window again.
 */
#include "tests/support/ui_testing/capture.h"

#include "tests/support/ui_testing/memory_canvas.h"

#include <algorithm>
#include <utility>

#include "foundation/base/win32_error.h"

namespace ui {
namespace testing {

namespace {

// A DC from GetDC or GetWindowDC, given back to its window.
class ReadDC {
 public:
  ReadDC(HWND window, bool wholeWindow)
      : window_(window), dc_(wholeWindow ? GetWindowDC(window) : GetDC(window)) {}
  // ReleaseDC wants the window the DC came from, which is why window_ is kept beside it.
  ~ReadDC() {
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
  }
  // A copy would release the same DC a second time.
  ReadDC(const ReadDC&) = delete;
  ReadDC& operator=(const ReadDC&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

}  // namespace

Capture::Capture(int width, int height, std::vector<uint32_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {}

Capture Capture::OfWindow(HWND window, Area area) {
  if (!IsWindow(window)) throw base::win32::Error(ERROR_INVALID_WINDOW_HANDLE);
  // Has a waiting WM_PAINT handled now; otherwise the blit could read pixels from before the last
  // invalidation.
  UpdateWindow(window);
  RECT bounds{};
  const bool whole = area == Area::kWindow;
  if (!(whole ? GetWindowRect(window, &bounds) : GetClientRect(window, &bounds))) {
    throw base::win32::Error();
  }
  const int width = bounds.right - bounds.left;
  const int height = bounds.bottom - bounds.top;
  // An area without pixels is an empty capture, not an error. This comes before the canvas, whose
  // DIB section cannot be made with a zero size.
  if (width <= 0 || height <= 0) return Capture();

  ReadDC source(window, whole);
  if (source.Get() == nullptr) throw base::win32::Error();
  MemoryCanvas canvas(width, height);
  // The source origin is 0, 0 for both areas: a GetWindowDC starts at the frame's corner, a GetDC
  // at the client area's.
  if (!BitBlt(canvas.Get(), 0, 0, width, height, source.Get(), 0, 0, SRCCOPY)) {
    throw base::win32::Error();
  }
  return canvas.ToCapture();
}

COLORREF Capture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  const uint32_t p = pixels_[static_cast<size_t>(y) * width_ + x];
  // Swaps red and blue, since the array holds 0x00RRGGBB and a COLORREF is 0x00BBGGRR: 0x00FF8000
  // comes back as 0x000080FF.
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

int Capture::Count(COLORREF colour, const RECT& area) const {
  // Clipping keeps each point inside the capture, so At never gives CLR_INVALID here; a rectangle
  // wholly outside, or a reversed one, counts 0.
  const int left = std::max<int>(0, area.left), top = std::max<int>(0, area.top);
  const int right = std::min<int>(width_, area.right);
  const int bottom = std::min<int>(height_, area.bottom);
  int n = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (At(x, y) == (colour & 0x00FFFFFFu)) ++n;
    }
  }
  return n;
}

int Capture::Count(COLORREF colour) const {
  return Count(colour, RECT{0, 0, width_, height_});
}

}  // namespace testing
}  // namespace ui
