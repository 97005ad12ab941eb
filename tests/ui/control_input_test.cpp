// Real mouse input (SendInput, under the "desktop_input" lock): clicks on a custom control,
// presses that leave and come back, a release elsewhere, a disabled control, a control created
// under the cursor, and a tooltip shown for a tool whose window relays its mouse moves.
#include <gtest/gtest.h>

#include "tests/support/ui_testing/input.h"
#include "tests/support/ui_testing/pump.h"
#include "tests/ui/control_test_support.h"
#include "ui/tooltip.h"

using ui::Delegate;
using ui::testing::PumpResult;
using ui::testing::PumpUntil;
using ui_control_tests::ClickCounter;
using ui_control_tests::ParentWindow;

namespace {

// Screen position of the parent's top left corner. The parent is a popup without a border, so a
// client point becomes a screen point by adding these two values.
constexpr int kParentX = 300;
constexpr int kParentY = 300;
constexpr DWORD kWait = 5000;

bool SendButton(POINT screen, bool down) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  // Absolute mouse coordinates run from 0 to 65535 over the primary screen, so its last pixel,
  // width - 1, must map to 65535. On a screen 1920 pixels wide, x = 360 gives 360 * 65535 / 1919,
  // rounded to 12294.
  input.mi.dx = MulDiv(screen.x, 65535, width - 1);
  input.mi.dy = MulDiv(screen.y, 65535, height - 1);
  // The move and the button change travel in one event, so the button acts at this point and not
  // wherever the cursor was before.
  input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE |
                     (down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
  return SendInput(1, &input, sizeof(INPUT)) == 1;
}

// A top-level window that counts the presses it receives.
class PressCounter : public ParentWindow {
 public:
  PressCounter(int x, int y) : ParentWindow(x, y, 120, 80, RGB(200, 200, 255)) {}
  bool WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    // The press is only counted here; the base class still handles it.
    if (msg == WM_LBUTTONDOWN) ++presses;
    return ParentWindow::WindowProc(msg, wParam, lParam, result);
  }
  int presses = 0;
};

// Fixture with a parent window that exists from the start and a control that gets its window only
// in CreateControl, so that a test can place the cursor first.
class ControlInputTest : public ::testing::Test {
 protected:
  ControlInputTest() : parent_(kParentX, kParentY, 240, 140, RGB(0, 128, 0)) {
    // Start away from every window of the test.
    ui::testing::SendMouseMove(POINT{20, 20});
    // Handles the messages of that move before the test body begins.
    ui::testing::PumpFor(50);
  }

  void CreateControl() {
    control_.CreateChild(&parent_, 20, 20, 100, 40);
    control_.SetClick(Delegate(ClickCounter::Make(&clicks_)));
  }

  // The control covers 320 to 419 by 320 to 359 on the screen. This point is (360, 340) and the
  // next (400, 350), both inside; the third, (480, 400), is past the control but within the
  // parent, which ends at 539 by 439.
  POINT Inside() const { return POINT{kParentX + 60, kParentY + 40}; }
  POINT InsideElsewhere() const { return POINT{kParentX + 100, kParentY + 50}; }
  POINT OverParentOnly() const { return POINT{kParentX + 180, kParentY + 100}; }

  // The cursor onto the control and the button down there.
  void HoverAndPress() {
    // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well.
    ASSERT_TRUE(ui::testing::SendMouseMove(Inside()));
    // Injected input arrives asynchronously, so each step waits for its effect before the next one
    // is sent.
    ASSERT_TRUE(Wait([&] { return control_.IsHot(); }));
    ASSERT_TRUE(SendButton(Inside(), true));
    ASSERT_TRUE(Wait([&] { return control_.IsPressed(); }));
  }

  bool Wait(const std::function<bool()>& done) {
    return PumpUntil(done, kWait) == PumpResult::kDone;
  }

  ParentWindow parent_;
  ui::CustomControl control_;
  int clicks_ = 0;
};

TEST_F(ControlInputTest, ClickRaisesClickOnce) {
  CreateControl();
  ASSERT_TRUE(ui::testing::SendMouseMove(Inside()));
  ASSERT_TRUE(Wait([&] { return control_.IsHot(); }));
  EXPECT_EQ(ui::kStateHot, control_.GetState());
  ASSERT_TRUE(SendButton(Inside(), true));
  ASSERT_TRUE(Wait([&] { return control_.IsPressed(); }));
  EXPECT_EQ(ui::kStatePressed, control_.GetState());
  ASSERT_TRUE(SendButton(Inside(), false));
  ASSERT_TRUE(Wait([&] { return clicks_ == 1; }));
  EXPECT_FALSE(control_.IsPressed());
  EXPECT_EQ(ui::kStateHot, control_.GetState()) << "still under the cursor";
  EXPECT_NE(control_.GetHandle(), GetCapture());
}

TEST_F(ControlInputTest, PressMovedOutAndReleasedOutsideIsNoClick) {
  CreateControl();
  ASSERT_NO_FATAL_FAILURE(HoverAndPress());
  // The pressed control holds the mouse capture, so it still receives moves that lie over the
  // parent and can notice that the cursor has left.
  ASSERT_TRUE(ui::testing::SendMouseMove(OverParentOnly()));
  ASSERT_TRUE(Wait([&] { return !control_.IsHot(); }));
  EXPECT_TRUE(control_.IsPressed()) << "pressed, not hot, while the button is held";
  // kStatePressed needs both the press and the cursor over the control; a held press elsewhere
  // reports kStateHot.
  EXPECT_EQ(ui::kStateHot, control_.GetState());
  ASSERT_TRUE(SendButton(OverParentOnly(), false));
  ASSERT_TRUE(Wait([&] { return !control_.IsPressed(); }));
  // Handles whatever is still queued, so that a Click raised late would be counted before the
  // check for zero.
  parent_.Drain();
  EXPECT_EQ(0, clicks_);
  EXPECT_EQ(ui::kStateNormal, control_.GetState());
  EXPECT_NE(control_.GetHandle(), GetCapture()) << "no capture after the release";
}

TEST_F(ControlInputTest, PressMovedOutAndBackInIsAClick) {
  CreateControl();
  ASSERT_NO_FATAL_FAILURE(HoverAndPress());
  ASSERT_TRUE(ui::testing::SendMouseMove(OverParentOnly()));
  ASSERT_TRUE(Wait([&] { return !control_.IsHot(); }));
  // Comes back at another point than the one pressed: the Click depends on being inside the
  // control, not on the same pixel.
  ASSERT_TRUE(ui::testing::SendMouseMove(InsideElsewhere()));
  ASSERT_TRUE(Wait([&] { return control_.IsHot(); }));
  EXPECT_EQ(ui::kStatePressed, control_.GetState());
  ASSERT_TRUE(SendButton(InsideElsewhere(), false));
  ASSERT_TRUE(Wait([&] { return clicks_ == 1; }));
  EXPECT_NE(control_.GetHandle(), GetCapture());
}

TEST_F(ControlInputTest, ALeaveAfterTheReleaseTakesNoCapture) {
  CreateControl();
  // This window covers 700 to 819 by 300 to 379, clear of the parent, which ends at 539. The point
  // below is 60 by 40 pixels into it.
  PressCounter other(kParentX + 400, kParentY);
  const POINT onOther{kParentX + 460, kParentY + 40};
  ASSERT_NO_FATAL_FAILURE(HoverAndPress());
  ASSERT_TRUE(ui::testing::SendMouseMove(onOther));
  ASSERT_TRUE(SendButton(onOther, false));
  ASSERT_TRUE(Wait([&] { return !control_.IsPressed(); })) << "the held capture saw the release";
  // A leave that arrives late, as Windows delivers it after the button is up.
  PostMessageW(control_.GetHandle(), WM_MOUSELEAVE, 0, 0);
  // The marker is posted behind the leave, so the leave has been handled when this returns.
  parent_.Drain();
  EXPECT_NE(control_.GetHandle(), GetCapture());
  const int before = other.presses;
  // Had the late leave taken the capture, this click would go to the control and the other
  // window's count would stay as it was.
  ASSERT_TRUE(ui::testing::SendLeftClick(onOther));
  EXPECT_TRUE(Wait([&] { return other.presses > before; })) << "the next click reaches the other window";
  EXPECT_EQ(0, clicks_);
  EXPECT_FALSE(control_.IsPressed());
}

TEST_F(ControlInputTest, DisabledControlIgnoresClicks) {
  CreateControl();
  EnableWindow(control_.GetHandle(), FALSE);
  ASSERT_TRUE(ui::testing::SendMouseMove(Inside()));
  ASSERT_TRUE(ui::testing::SendLeftClick(Inside()));
  // Nothing observable is expected, so there is no condition to wait for; a fixed time lets a
  // wrong Click show up.
  ui::testing::PumpFor(200);
  parent_.Drain();
  EXPECT_EQ(0, clicks_);
  EXPECT_FALSE(control_.IsPressed());
  EXPECT_EQ(ui::kStateDisabled, control_.GetState());
}

TEST_F(ControlInputTest, ControlCreatedUnderTheCursorIsHotUntilTheCursorLeaves) {
  ASSERT_TRUE(ui::testing::SendMouseMove(Inside()));
  // The cursor must really have arrived before the control is created, because the creation itself
  // looks at where it is.
  ASSERT_TRUE(Wait([&] {
    POINT p;
    return GetCursorPos(&p) && p.x == Inside().x && p.y == Inside().y;
  }));
  CreateControl();
  // Checked with no pumping in between, so the hot state has to come from the creation and not
  // from a later mouse move.
  EXPECT_TRUE(control_.IsHot()) << "created under the cursor";
  ASSERT_TRUE(ui::testing::SendMouseMove(POINT{20, 20}));
  EXPECT_TRUE(Wait([&] { return !control_.IsHot(); })) << "the leave was tracked";
}

// A window whose tool has no TTF_SUBCLASS: it hands its own mouse moves to the tooltip.
class RelayingWindow : public ParentWindow {
 public:
  RelayingWindow(int x, int y) : ParentWindow(x, y, 120, 60, RGB(255, 220, 120)) {}
  bool WindowProc(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    // The pointer stays null until the test has added the tool, and moves before that are not
    // relayed.
    if (msg == WM_MOUSEMOVE && tooltip != nullptr) {
      tooltip->RelayEvent(GetHandle(), msg, wParam, lParam);
    }
    return ParentWindow::WindowProc(msg, wParam, lParam, result);
  }
  ui::Tooltip* tooltip = nullptr;
};

TEST(TooltipRelayTest, RelayedMoveShowsAToolWithoutSubclassing) {
  ui::testing::SendMouseMove(POINT{20, 20});
  // Declared before the window, and so destroyed after it, because the window keeps a raw pointer
  // to the tooltip.
  ui::Tooltip tooltip;
  RelayingWindow window(kParentX, kParentY + 200);
  TOOLINFOW info{};
  info.cbSize = ui::Tooltip::kToolInfoSize;
  // With this flag uId is a window handle and the whole window is the tool. As TTF_SUBCLASS is
  // left out, the tooltip sees the mouse only through RelayEvent.
  info.uFlags = TTF_IDISHWND;
  info.hwnd = window.GetHandle();
  info.uId = reinterpret_cast<UINT_PTR>(window.GetHandle());
  info.lpszText = const_cast<wchar_t*>(L"Relayed tool");
  tooltip.AddTool(&info);
  tooltip.SetInitialDelay(50);
  window.tooltip = &tooltip;
  ui::testing::PumpFor(50);
  const POINT centre = ui::testing::ClientCentreOnScreen(window.GetHandle());
  ASSERT_TRUE(ui::testing::SendMouseMove(centre));
  ui::testing::PumpFor(30);
  // Goes to a slightly different point, still well inside the 120 by 60 window, so that a second
  // WM_MOUSEMOVE is produced and relayed.
  ASSERT_TRUE(ui::testing::SendMouseMove(POINT{centre.x + 3, centre.y + 2}));
  EXPECT_EQ(PumpResult::kDone, PumpUntil([&] { return IsWindowVisible(tooltip.GetHandle()) != FALSE; }, kWait));
}

}  // namespace
