// The custom control's mouse handling, painting and exceptions, driven by posted messages (the
// hit tests use the message's point, so no real cursor is needed). Real input is in
// control_input_test.cpp.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/base/exception.h"
#include "tests/support/ui_testing/capture.h"
#include "tests/ui/control_test_support.h"
#include "ui/cursor_position.h"
#include "ui/dispatch_ui_message.h"
#include "ui/thread_ui_state.h"

using ui::ControlState;
using ui::CustomControl;
using ui::Delegate;
using ui_control_tests::ClickCounter;
using ui_control_tests::ParentWindow;
using ui_control_tests::PointParam;

namespace {

// Far from where the input tests put their windows, so that their cursor never lies here.
constexpr int kParentX = 1100;
constexpr int kParentY = 700;

// Unrelated to base::core::Exception, so the test shows that a type outside the program's own
// exceptions gets through the dispatch too.
struct PaintFailure {};

// A control that counts its paints and can throw from Paint.
class ProbeControl : public CustomControl {
 public:
  void Paint(HDC hdc, const RECT* clip) override {
    // Counted before the throw, so a failed paint counts as well; the exception test relies on
    // this when it expects exactly one more.
    ++paints;
    if (throw_in_paint) throw PaintFailure{};
    CustomControl::Paint(hdc, clip);
  }
  int paints = 0;
  bool throw_in_paint = false;
};

class CustomControlTest : public ::testing::Test {
 protected:
  CustomControlTest() : parent_(kParentX, kParentY, 200, 100, RGB(0, 128, 0)) {}

  // With the default place and size the control covers 20 to 99 by 20 to 59 of the parent's client
  // area.
  void CreateControl(CustomControl* control, int x = 20, int y = 20, int cx = 80, int cy = 40) {
    control->CreateChild(&parent_, x, y, cx, cy);
    ASSERT_NE(nullptr, control->GetHandle());
  }

  // The point is relative to the control, not to the parent. Negative values survive the packing:
  // -20 becomes the word 0xFFEC, which is -20 again when read as signed.
  void Post(CustomControl* control, UINT msg, int x, int y, WPARAM wParam = 0) {
    PostMessageW(control->GetHandle(), msg, wParam, PointParam(x, y));
  }

  ParentWindow parent_;
};

TEST_F(CustomControlTest, CreationReplacesTheStyleAndStartsNormal) {
  ProbeControl control;
  EXPECT_EQ(ui::kStateDisabled, control.GetState()) << "no window yet";
  // None of these styles may survive the creation. A leftover WS_DISABLED would also show as
  // kStateDisabled below.
  ui::CreateParams p = ui_window_tests::Params(WS_POPUP | WS_BORDER | WS_DISABLED, 20, 20, 80, 40,
                                               parent_.GetHandle());
  control.Create(p);
  // The whole style is compared, so an extra bit fails the test just as a missing one does.
  EXPECT_EQ(static_cast<LONG>(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
            GetWindowLongW(control.GetHandle(), GWL_STYLE));
  EXPECT_EQ(ui::kStateNormal, control.GetState());
  EXPECT_TRUE(control.IsKindOf(CustomControl::StaticClassId()));
  EXPECT_TRUE(control.IsKindOf(ui::Window::StaticClassId()));
  EXPECT_EQ(CustomControl::StaticClassId(), control.GetClassId());
}

TEST_F(CustomControlTest, TransparentControlShowsItsParent) {
  ProbeControl control;
  CreateControl(&control);
  ui_window_tests::Settle();
  const ui::testing::Capture capture = ui::testing::Capture::OfWindow(control.GetHandle());
  ASSERT_FALSE(capture.Empty());
  // All 80 * 40 = 3200 pixels must have the parent's colour; a single pixel of another colour
  // fails the test.
  EXPECT_EQ(capture.Width() * capture.Height(), capture.Count(RGB(0, 128, 0)))
      << "the parent's green under the whole control";
  EXPECT_GE(control.paints, 1);
}

TEST_F(CustomControlTest, WithoutAParentToShowItFillsItselfWithItsBackColour) {
  // A child of the desktop has no parent window to repaint under it.
  ProbeControl control;
  control.SetBackColor(RGB(10, 20, 30));
  // Style 0 is enough here, because the control puts its own child style in place of whatever is
  // passed.
  control.Create(ui_window_tests::Params(0, kParentX, kParentY + 150, 60, 30, GetDesktopWindow()));
  ASSERT_NE(nullptr, control.GetHandle());
  ui_window_tests::Settle();
  const ui::testing::Capture capture = ui::testing::Capture::OfWindow(control.GetHandle());
  EXPECT_EQ(60 * 30, capture.Count(RGB(10, 20, 30)));
  control.SetBackColor(RGB(40, 50, 60));
  control.Invalidate();  // a transparent control is not repainted for a new colour
  ui_window_tests::Settle();
  EXPECT_EQ(60 * 30, ui::testing::Capture::OfWindow(control.GetHandle()).Count(RGB(40, 50, 60)))
      << "a new colour makes a new brush";
}

TEST_F(CustomControlTest, PressAndReleaseSequences) {
  struct Step {
    UINT msg;
    int x, y;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int clicks;
  };
  // The control is 80 by 40, so x = 150 lies to its right and x = -20 to its left. In the last
  // case the second press comes as WM_LBUTTONDBLCLK, as Windows sends it to windows that ask for
  // double clicks, and the release after it must add no Click.
  const Case kCases[] = {
      {"press and release inside", {{WM_LBUTTONDOWN, 10, 10}, {WM_LBUTTONUP, 12, 12}}, 1},
      {"release outside", {{WM_LBUTTONDOWN, 10, 10}, {WM_LBUTTONUP, 150, 12}}, 0},
      {"press, out, back in, release",
       {{WM_LBUTTONDOWN, 10, 10}, {WM_MOUSEMOVE, -20, 10}, {WM_MOUSEMOVE, 30, 20},
        {WM_LBUTTONUP, 30, 20}},
       1},
      {"a release without a press", {{WM_LBUTTONUP, 10, 10}}, 0},
      {"a double click is no second Click",
       {{WM_LBUTTONDOWN, 10, 10}, {WM_LBUTTONUP, 10, 10}, {WM_LBUTTONDBLCLK, 10, 10},
        {WM_LBUTTONUP, 10, 10}},
       1},
  };
  // Each case gets a new control and a new count, so a press left over from one case cannot change
  // the next.
  for (const Case& c : kCases) {
    ProbeControl control;
    CreateControl(&control);
    int clicks = 0;
    ClickCounter* counter = ClickCounter::Make(&clicks);
    control.SetClick(Delegate(counter));
    for (const Step& s : c.steps) {
      // MK_LBUTTON says that the button is down while the message is handled, which is true of
      // presses and held moves but no longer of the release.
      Post(&control, s.msg, s.x, s.y, s.msg == WM_LBUTTONUP ? 0 : MK_LBUTTON);
    }
    // The steps were only posted; this dispatches them in order before anything is checked.
    parent_.Drain();
    EXPECT_EQ(c.clicks, clicks) << c.what;
    if (clicks > 0) {
      // The counter is reached through the raw pointer while the control still holds the delegate
      // made from it.
      EXPECT_EQ(&control, counter->last_sender) << c.what;
    }
    EXPECT_FALSE(control.IsPressed()) << c.what;
    EXPECT_NE(control.GetHandle(), GetCapture()) << c.what;
  }
}

TEST_F(CustomControlTest, HeldPressFollowsThePointAndEndsWhenTheModeEnds) {
  ProbeControl control;
  CreateControl(&control);
  int clicks = 0;
  control.SetClick(Delegate(ClickCounter::Make(&clicks)));

  // SendMessageW runs the window procedure before it returns, so the state can be checked after
  // each step without pumping.
  SendMessageW(control.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, PointParam(10, 10));
  EXPECT_TRUE(control.IsPressed());
  EXPECT_EQ(control.GetHandle(), GetCapture()) << "the press takes the capture";
  SendMessageW(control.GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, PointParam(-30, 10));
  EXPECT_FALSE(control.IsHot());
  EXPECT_EQ(ui::kStateHot, control.GetState()) << "pressed but not over it";
  SendMessageW(control.GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, PointParam(40, 20));
  EXPECT_TRUE(control.IsHot());
  EXPECT_EQ(ui::kStatePressed, control.GetState());

  // Windows sends this to end a mouse mode, for instance when a dialog opens. The press has to end
  // and give up the capture without a Click.
  SendMessageW(control.GetHandle(), WM_CANCELMODE, 0, 0);
  EXPECT_FALSE(control.IsPressed());
  EXPECT_NE(control.GetHandle(), GetCapture());
  // The button's release still arrives after the cancel, inside the control, and must find no
  // press to complete.
  SendMessageW(control.GetHandle(), WM_LBUTTONUP, 0, PointParam(40, 20));
  EXPECT_EQ(0, clicks) << "a cancelled press makes no Click";

  // The capture taken by another window ends the press as well.
  SendMessageW(control.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, PointParam(10, 10));
  ASSERT_TRUE(control.IsPressed());
  // SetCapture sends WM_CAPTURECHANGED to the window that loses the capture before it returns, so
  // the press can be checked at once.
  SetCapture(parent_.GetHandle());
  EXPECT_FALSE(control.IsPressed());
  // Gives back the parent's capture, which would otherwise last beyond this test step.
  ReleaseCapture();
  SendMessageW(control.GetHandle(), WM_LBUTTONUP, 0, PointParam(10, 10));
  EXPECT_EQ(0, clicks);
}

TEST_F(CustomControlTest, DisabledControlIgnoresPresses) {
  ProbeControl control;
  CreateControl(&control);
  int clicks = 0;
  control.SetClick(Delegate(ClickCounter::Make(&clicks)));
  EnableWindow(control.GetHandle(), FALSE);
  EXPECT_EQ(ui::kStateDisabled, control.GetState());
  // Windows withholds real mouse input from a disabled window, but posted messages still arrive,
  // so here the control itself has to ignore them.
  Post(&control, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
  Post(&control, WM_LBUTTONUP, 10, 10);
  parent_.Drain();
  EXPECT_EQ(0, clicks);
  EXPECT_FALSE(control.IsPressed());
  EXPECT_NE(control.GetHandle(), GetCapture());
  EXPECT_EQ(ui::kStateDisabled, control.GetState());
}

TEST_F(CustomControlTest, AClickHandlerMayDestroyTheControlsWindow) {
  ProbeControl control;
  CreateControl(&control);
  int clicks = 0;
  ClickCounter* counter = ClickCounter::Make(&clicks);
  // Kept aside because GetHandle returns null once the window is gone, and IsWindow needs the old
  // handle.
  HWND hwnd = control.GetHandle();
  // Runs in the middle of the control's handling of the release, so whatever the control does
  // after the Click has to cope with having no window. The control object itself lives until the
  // test ends.
  counter->action = [&] { DestroyWindow(control.GetHandle()); };
  control.SetClick(Delegate(counter));
  Post(&control, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
  Post(&control, WM_LBUTTONUP, 10, 10);
  // The marker goes to the parent, which outlives the destroyed control, so the drain still
  // completes.
  parent_.Drain();
  EXPECT_EQ(1, clicks);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(nullptr, control.GetHandle());
  EXPECT_EQ(ui::kStateDisabled, control.GetState());
}

// A loop of the toolkit's own: DispatchUiMessage rethrows what a window threw.
template <typename Done>
int PumpCountingThrows(Done done, DWORD timeoutMs) {
  // Returns the number of throws both when done becomes true and when the time runs out, so
  // callers check the awaited condition themselves. An exception of any type other than the two
  // caught below leaves the function.
  int thrown = 0;
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (!done() && GetTickCount64() < deadline) {
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // Sleeps until a message arrives or 10 ms pass, so that an empty queue neither spins the
      // loop nor keeps done and the deadline from being checked.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
      continue;
    }
    try {
      // The try block surrounds a single message, so the loop goes on after a throw and a repeated
      // one is counted too.
      ui::DispatchUiMessage(msg);
    } catch (const PaintFailure&) {
      ++thrown;
    } catch (const base::core::Exception&) {
      ++thrown;
    }
  }
  return thrown;
}

TEST_F(CustomControlTest, ThrownByClickHandlerOrPaintReachesTheLoopOnce) {
  ProbeControl control;
  CreateControl(&control);
  // Lets the first paint pass, so that it does not mix with what is counted below.
  ui_window_tests::Settle();

  // The Click handler throws.
  int clicks = 0;
  ClickCounter* counter = ClickCounter::Make(&clicks);
  counter->action = [] { throw base::core::Exception(); };
  control.SetClick(Delegate(counter));
  Post(&control, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
  Post(&control, WM_LBUTTONUP, 10, 10);
  // ClickCounter raises the count before it runs the action, so this condition holds although the
  // handler threw.
  int thrown = PumpCountingThrows([&] { return clicks == 1; }, 5000);
  // The condition is never true, so this pumps for the full 200 ms. A second delivery of the same
  // exception would make the total 2.
  thrown += PumpCountingThrows([] { return false; }, 200);
  EXPECT_EQ(1, clicks);
  EXPECT_EQ(1, thrown) << "the Click handler's exception";
  EXPECT_FALSE(control.IsPressed());

  // Paint throws: the paint is still ended, so the window is validated and WM_PAINT does not
  // come back.
  control.SetClick(Delegate());
  control.throw_in_paint = true;
  const int before = control.paints;
  InvalidateRect(control.GetHandle(), nullptr, TRUE);
  thrown = PumpCountingThrows([&] { return control.paints > before; }, 5000);
  // Windows keeps producing WM_PAINT for a window that is still invalid, so without validation
  // these 300 ms would bring many more paints and throws.
  thrown += PumpCountingThrows([] { return false; }, 300);
  EXPECT_EQ(1, thrown);
  EXPECT_EQ(before + 1, control.paints) << "no repeated WM_PAINT";
  EXPECT_FALSE(GetUpdateRect(control.GetHandle(), nullptr, FALSE)) << "validated";
  // Keeps a later paint, up to the control's destruction, from throwing where nothing catches it.
  control.throw_in_paint = false;
}

// The cursor as the seam reports it.
POINT seam_point{0, 0};
// Fails as GetCursorPos can, with a last error set and the point left untouched.
BOOL WINAPI FailingCursorPos(POINT*) {
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}
BOOL WINAPI SeamCursorPos(POINT* point) {
  *point = seam_point;
  return TRUE;
}

// Puts another cursor function in place for one scope and restores the previous one at its end,
// also when a failed assertion or an exception leaves the scope early.
class CursorSeam {
 public:
  explicit CursorSeam(ui::CursorPosFunction f) : previous_(ui::SetCursorPosFunction(f)) {}
  ~CursorSeam() { ui::SetCursorPosFunction(previous_); }

 private:
  ui::CursorPosFunction previous_;
};

TEST_F(CustomControlTest, CreationUnderTheCursorIsHotAndAnUnreadableCursorIsNoFailure) {
  {
    // Declared before the control, so the replacement stays in place until the control has been
    // destroyed.
    CursorSeam seam(&FailingCursorPos);
    ProbeControl control;
    // A cursor that cannot be read counts as not being over the control.
    EXPECT_NO_THROW(CreateControl(&control)) << "the creation goes on";
    EXPECT_NE(nullptr, control.GetHandle());
    EXPECT_FALSE(control.IsHot());
    EXPECT_EQ(ui::kStateNormal, control.GetState());
  }
  {
    // A parent of its own, where no other test of this program puts a window: the point the
    // seam reports must find it.
    constexpr int kX = 1400, kY = 1050;
    ParentWindow parent(kX, kY, 180, 100, RGB(0, 128, 0));
    CursorSeam seam(&SeamCursorPos);
    seam_point = POINT{kX + 30, kY + 30};  // inside the control at (20, 20)
    ProbeControl control;
    control.CreateChild(&parent, 20, 20, 80, 40);
    // The reported point (1430, 1080) is (30, 30) in the parent and so (10, 10) in the control.
    EXPECT_TRUE(control.IsHot());
    seam_point = POINT{kX + 150, kY + 30};  // over the parent, beside the control
    ProbeControl beside;
    // Has the same place and size as the first control, so only the reported point differs: x =
    // 150 in the parent is past the control's right edge at 100.
    beside.CreateChild(&parent, 20, 20, 80, 40);
    EXPECT_FALSE(beside.IsHot());
  }
}

}  // namespace
