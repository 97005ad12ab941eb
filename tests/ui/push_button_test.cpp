// The push button in the run's mode: the theme's face by default, the classic frame without
// uxtheme.dll; its four states side by side as a screenshot, the classic text pressed 2 pixels
// right and down, the theme reopened on WM_THEMECHANGED, and its size from its text.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/ui_testing/capture.h"
#include "tests/support/ui_testing/screenshot.h"
#include "tests/ui/control_test_support.h"
#include "tests/ui/drawn_control_test_support.h"
#include "ui/push_button.h"

using ui::PushButton;
using ui_control_tests::FindInk;
using ui_control_tests::InkBox;
using ui_control_tests::ParentWindow;
using ui_control_tests::PointParam;

namespace {

constexpr int kParentX = 60;
constexpr int kParentY = 760;
// The tests recognise places the button left uncovered by this colour.
const COLORREF kParentColour = RGB(255, 0, 255);

// Puts a created button into a state with messages, as the mouse would.
void Enter(PushButton* button, ui::ControlState state) {
  HWND hwnd = button->GetHandle();
  switch (state) {
    case ui::kStateHot:
      SendMessageW(hwnd, WM_MOUSEMOVE, 0, PointParam(5, 5));
      break;
    case ui::kStatePressed:
      // The mouse button stays down afterwards, so a test that enters this state sends
      // WM_LBUTTONUP once it has its captures.
      SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(5, 5));
      SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, PointParam(6, 6));
      break;
    case ui::kStateDisabled:
      EnableWindow(hwnd, FALSE);
      break;
    case ui::kStateNormal:
      break;
  }
}

class PushButtonTest : public ::testing::Test {
 protected:
  PushButtonTest() : parent_(kParentX, kParentY, 400, 60, kParentColour) {}

  // A failed assertion in here leaves only this helper; the calling test goes on.
  void Make(PushButton* button, int x, const wchar_t* text) {
    button->SetText(base::RefStringW(text, static_cast<int>(wcslen(text))));
    button->CreateChild(&parent_, x, 15, 90, 28);
    ASSERT_NE(nullptr, button->GetHandle());
  }

  ParentWindow parent_;
};

// Brings four buttons into one state each and keeps them so together, so that a single screenshot
// shows them all. What may be checked in both modes comes first, the theme's transparency only in
// a themed run.
TEST_F(PushButtonTest, DrawsEveryStateInTheRunsMode) {
  ASSERT_EQ(ui_control_tests::RunsWithThemes(), ui::ThemeApi::Get().IsLoaded());
  const ui::ControlState kStates[] = {ui::kStateNormal, ui::kStateHot, ui::kStatePressed,
                                      ui::kStateDisabled};
  const wchar_t* kTexts[] = {L"Normal", L"Hot", L"Pressed", L"Disabled"};
  PushButton buttons[4];
  // The buttons start at 5, 103, 201 and 299; the last ends at 389, within the parent's 400.
  for (int i = 0; i < 4; ++i) Make(&buttons[i], 5 + 98 * i, kTexts[i]);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ui_control_tests::RunsWithThemes(), buttons[i].HasTheme());
    Enter(&buttons[i], kStates[i]);
    EXPECT_EQ(kStates[i], buttons[i].GetState()) << "button " << i;
  }
  ui_window_tests::Settle();
  for (int i = 0; i < 4; ++i) {
    const ui::testing::Capture capture = ui::testing::Capture::OfWindow(buttons[i].GetHandle());
    ASSERT_FALSE(capture.Empty());
    const RECT all{0, 0, capture.Width(), capture.Height()};
    EXPECT_GE(FindInk(capture, all).left, 0) << "text or frame drawn, button " << i;
    // For a button of 90 x 28 that is fewer than 630 of its 2520 pixels still in the parent's
    // colour.
    EXPECT_LT(capture.Count(kParentColour), capture.Width() * capture.Height() / 4)
        << "a face covers the button " << i;
    if (ui_control_tests::RunsWithThemes()) {
      // The theme's face is partly transparent: its corners show the parent.
      const COLORREF corner = capture.At(0, 0);
      // A grey pixel has equal red and green and fails. Magenta shining through keeps red high and
      // pulls green down: mixed half and half with grey 240 it gives about 247 against 120.
      EXPECT_GT(GetRValue(corner), GetGValue(corner) + 30)
          << "magenta of the parent in the corner of button " << i;
    }
  }
  EXPECT_FALSE(ui::testing::SaveWindowScreenshot(
                   parent_.GetHandle(), "push_button_states" + ui_control_tests::RunSuffix())
                   .empty());
  // Ends the press begun by Enter on the third button, after the screenshot has been taken.
  SendMessageW(buttons[2].GetHandle(), WM_LBUTTONUP, 0, PointParam(6, 6));
}

// Captures the same button before and during the press and compares the boxes around the text. All
// four edges must move by 2, so the text may neither change its size nor be cut off.
TEST_F(PushButtonTest, ClassicPressedTextMovesTwoPixelsRightAndDown) {
  if (ui_control_tests::RunsWithThemes()) GTEST_SKIP() << "the classic frame needs uxtheme=d";
  PushButton button;
  Make(&button, 20, L"Move");
  ui_window_tests::Settle();
  const ui::testing::Capture normal = ui::testing::Capture::OfWindow(button.GetHandle());
  Enter(&button, ui::kStatePressed);
  ASSERT_EQ(ui::kStatePressed, button.GetState());
  const ui::testing::Capture pressed = ui::testing::Capture::OfWindow(button.GetHandle());
  // The text alone: inside the frame's edges.
  const RECT inner{4, 4, normal.Width() - 4, normal.Height() - 4};
  const InkBox before = FindInk(normal, inner);
  const InkBox after = FindInk(pressed, inner);
  ASSERT_GE(before.left, 0);
  EXPECT_EQ(before.left + 2, after.left);
  EXPECT_EQ(before.top + 2, after.top);
  EXPECT_EQ(before.right + 2, after.right);
  EXPECT_EQ(before.bottom + 2, after.bottom);
  SendMessageW(button.GetHandle(), WM_LBUTTONUP, 0, PointParam(6, 6));
}

TEST_F(PushButtonTest, ThemeChangeReopensTheTheme) {
  PushButton button;
  Make(&button, 20, L"Theme");
  // Lets the first painting finish, so that the update region found after the message comes from
  // the theme change.
  ui_window_tests::Settle();
  EXPECT_EQ(ui_control_tests::RunsWithThemes(), button.HasTheme());
  SendMessageW(button.GetHandle(), WM_THEMECHANGED, 0, 0);
  EXPECT_EQ(ui_control_tests::RunsWithThemes(), button.HasTheme()) << "open again";
  // Has to be asked before the next Settle, which gives the button the chance to paint and so
  // empty the region.
  EXPECT_TRUE(GetUpdateRect(button.GetHandle(), nullptr, FALSE)) << "and repainted";
  ui_window_tests::Settle();
  // Destroys the window while the C++ object lives on, so HasTheme can still be asked. In a
  // classic run it is false throughout.
  DestroyWindow(button.GetHandle());
  EXPECT_FALSE(button.HasTheme()) << "closed with the window";
}

TEST_F(PushButtonTest, SizeToContentFitsTheText) {
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  PushButton button;
  // The same font is used for measuring below; with another one the expected size would not match.
  button.SetFont(font);
  Make(&button, 20, L"Cancel the check");
  button.SizeToContent();
  SIZE text;
  {
    base::ScopedWindowDC dc(button.GetHandle());
    // Declared after the device context, so the old font is selected back before the context is
    // released.
    base::ScopedSelectObject select(dc.Get(), font);
    // The 16 is the length of the text in characters and has to change with it.
    ASSERT_TRUE(GetTextExtentPoint32W(dc.Get(), L"Cancel the check", 16, &text));
  }
  const SIZE size = button.GetSize();
  if (ui_control_tests::RunsWithThemes()) {
    // The theme decides its own margins, so only a lower limit can be checked here. The classic
    // size is exact: a text of 80 x 13 gives 96 x 23.
    EXPECT_GE(size.cx, text.cx + 10);
    EXPECT_GE(size.cy, text.cy + 6);
  } else {
    EXPECT_EQ(text.cx + 16, size.cx);
    EXPECT_EQ(text.cy + 10, size.cy);
  }
  RECT window;
  GetWindowRect(button.GetHandle(), &window);
  EXPECT_EQ(size.cx, window.right - window.left) << "the window follows";
}

}  // namespace
