// A real hover: the mouse moved onto a toolkit window with a tooltip text makes the thread's
// tooltip show that text, and each display asks the window for its text again.
#include <gtest/gtest.h>


#include "tests/support/ui_testing/capture.h"
#include "tests/support/ui_testing/input.h"
#include "tests/support/ui_testing/pump.h"
#include "tests/support/ui_testing/screenshot.h"
#include "tests/ui/window_test_support.h"
#include "ui/thread_ui_state.h"
#include "ui/tooltip.h"

using ui::testing::PumpResult;
using ui::testing::PumpUntil;
using ui_window_tests::FilledWindow;
using ui_window_tests::Params;

namespace {

class CountingWindow : public FilledWindow {
 public:
  CountingWindow() : FilledWindow(RGB(70, 130, 180)) {}
  LRESULT OnNotify(NMHDR* header) override {
    if (header->code == TTN_GETDISPINFOW) ++asked;
    return FilledWindow::OnNotify(header);
  }
  int asked = 0;
};

TEST(TooltipHoverTest, HoverShowsTheTextAndAsksForItOnEveryDisplay) {
  CountingWindow w;
  w.SetTooltipText(base::RefStringW(L"Toolkit tooltip", 15));
  ui::CreateParams p = Params(WS_POPUP | WS_VISIBLE, 300, 300, 160, 80);
  p.exStyle = WS_EX_TOPMOST;
  w.Create(p);
  ui::Tooltip* tooltip = ui::GetThreadTooltip(false);
  ASSERT_NE(nullptr, tooltip);
  HWND tip = tooltip->GetHandle();
  SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 50);
  ui::testing::PumpFor(100);

  ASSERT_TRUE(ui::testing::SendMouseMove(POINT{20, 20}));
  ui::testing::PumpFor(100);
  const POINT centre = ui::testing::ClientCentreOnScreen(w.GetHandle());
  ASSERT_TRUE(ui::testing::SendMouseMove(centre));
  ASSERT_EQ(PumpResult::kDone,
            PumpUntil([&] { return IsWindowVisible(tip) && w.asked >= 1; }, 5000))
      << "asked " << w.asked;
  wchar_t shown[64] = {};
  // The tooltip's own text: read with a buffer that holds the whole text.
  TOOLINFOW info{};
  info.cbSize = ui::Tooltip::kToolInfoSize;
  info.hwnd = w.GetHandle();
  info.uId = reinterpret_cast<UINT_PTR>(w.GetHandle());
  info.lpszText = shown;
  SendMessageW(tip, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(std::wstring(L"Toolkit tooltip"), shown);
  ui::testing::PumpFor(100);
  EXPECT_FALSE(ui::testing::SaveWindowScreenshot(tip, "tooltip_shown").empty());
  const int firstDisplay = w.asked;

  // Away and back: the next display asks again.
  ASSERT_TRUE(ui::testing::SendMouseMove(POINT{20, 20}));
  EXPECT_EQ(PumpResult::kDone, PumpUntil([&] { return !IsWindowVisible(tip); }, 5000));
  ASSERT_TRUE(ui::testing::SendMouseMove(POINT{centre.x + 5, centre.y + 5}));
  EXPECT_EQ(PumpResult::kDone,
            PumpUntil([&] { return IsWindowVisible(tip) && w.asked > firstDisplay; }, 5000))
      << "asked " << w.asked << " after " << firstDisplay;
}

}  // namespace
