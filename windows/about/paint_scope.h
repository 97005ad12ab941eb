// One WM_PAINT of the own windows: BeginPaint when made, EndPaint when it goes, also when the
// drawing between throws. Get() is NULL when the paint could not begin. The window's thread.
#pragma once

#include "foundation/base/platform.h"

namespace windows {

class PaintScope {
 public:
  explicit PaintScope(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
  ~PaintScope() {
    if (dc_ != nullptr) EndPaint(window_, &paint_);
  }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;

  HDC Get() const { return dc_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_;
  HDC dc_;
};

}  // namespace windows
