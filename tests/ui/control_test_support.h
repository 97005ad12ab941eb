// Shared pieces of the control tests: a topmost parent window to hold the controls, a Click
// counter, and message helpers. Everything runs on the test's thread.
#pragma once

#include <functional>

#include "tests/support/ui_testing/pump.h"
#include "tests/ui/window_test_support.h"
#include "ui/custom_control.h"
#include "ui/delegate.h"
#include "ui/event_handler.h"

namespace ui_control_tests {

// A topmost popup filled with one colour, placed on the screen at (x, y).
class ParentWindow : public ui_window_tests::FilledWindow {
 public:
  explicit ParentWindow(int x = 200, int y = 200, int cx = 240, int cy = 140,
                        COLORREF colour = RGB(255, 255, 255))
      : FilledWindow(colour) {
    ui::CreateParams p = ui_window_tests::Params(WS_POPUP | WS_VISIBLE, x, y, cx, cy);
    p.exStyle = WS_EX_TOPMOST;
    Create(p);
  }

  // Dispatches every message posted to the thread before this call: a marker posted now comes
  // after them in the queue.
  void Drain() {
    drained_ = false;
    PostMessageW(GetHandle(), kMarker, 0, 0);
    ui::testing::PumpUntil([&] { return drained_; }, 5000);
  }

  bool WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (msg == kMarker) {
      drained_ = true;
      return true;
    }
    return FilledWindow::WindowProc(msg, wParam, lParam, result);
  }

 private:
  static constexpr UINT kMarker = WM_APP + 77;
  bool drained_ = false;
};

// Counts the Clicks of a control and can run an action inside the Click.
class ClickCounter : public ui::EventHandler {
 public:
  static ClickCounter* Make(int* count) { return new ClickCounter(count); }
  void Invoke(void* sender, ui::EventArgs*) override {
    ++*count_;
    last_sender = sender;
    if (action) action();
  }
  void* last_sender = nullptr;
  std::function<void()> action;

 protected:
  ~ClickCounter() override = default;

 private:
  explicit ClickCounter(int* count) : count_(count) {}
  int* count_;
};

inline POINT ClientPoint(int x, int y) { return POINT{x, y}; }

inline LPARAM PointParam(int x, int y) {
  return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

}  // namespace ui_control_tests
