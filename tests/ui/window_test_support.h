// Small windows shared by the toolkit's window tests: a toolkit window that fills its client
// area with one colour (and paints its windowless children over it), and creation helpers.
#pragma once

#include <string>

#include "foundation/base/scoped_handle.h"
#include "tests/support/ui_testing/pump.h"
#include "ui/create_params.h"
#include "ui/window.h"

namespace ui_window_tests {

class FilledWindow : public ui::Window {
 public:
  explicit FilledWindow(COLORREF colour = RGB(255, 255, 255)) : colour_(colour) {}
  ~FilledWindow() override = default;

  void Paint(HDC hdc, const RECT* clip) override {
    RECT client;
    ::GetClientRect(GetHandle(), &client);
    base::ScopedBrush brush(CreateSolidBrush(colour_));
    FillRect(hdc, &client, brush.Get());
    PaintChildren(hdc, clip);
  }

 private:
  COLORREF colour_;
};

inline ui::CreateParams Params(uint32_t style, int x, int y, int cx, int cy,
                               HWND parent = nullptr, const wchar_t* title = nullptr) {
  ui::CreateParams p;
  p.style = style;
  p.windowName = title;
  p.x = x;
  p.y = y;
  p.cx = cx;
  p.cy = cy;
  p.parent = parent;
  return p;
}

inline void Settle() { ui::testing::PumpFor(60); }

}  // namespace ui_window_tests
