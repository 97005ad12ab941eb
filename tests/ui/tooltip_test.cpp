// The tooltip's operations round trip through the common control: tool records read, changed
// and written back, tool rectangles, delays kept within their range, margins, colours and
// titles. Showing a tool by real hovering is in control_input_test.cpp.
#include <gtest/gtest.h>

#include <string>

#include "foundation/base/win32_error.h"
#include "tests/ui/control_test_support.h"
#include "ui/tooltip.h"

using ui_control_tests::ParentWindow;

namespace {

constexpr int kParentX = 1300;
constexpr int kParentY = 80;
constexpr UINT kToolId = 7;

// Asks the control directly instead of going through ui::Tooltip, so the wrapper's writes are
// checked independently of its reads. The buffer starts zeroed, so the result is empty if the
// control writes nothing.
std::wstring ToolText(HWND tip, HWND hwnd, UINT_PTR id) {
  wchar_t text[256] = {};
  TOOLINFOW info{};
  info.cbSize = ui::Tooltip::kToolInfoSize;
  info.hwnd = hwnd;
  info.uId = id;
  info.lpszText = text;
  SendMessageW(tip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&info));
  return text;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Each test gets a fresh parent window and a tooltip holding one rectangle tool, kToolId, with the
// text "first text".
class TooltipTest : public ::testing::Test {
 protected:
  TooltipTest() : parent_(kParentX, kParentY, 160, 80) {
    TOOLINFOW info{};
    info.cbSize = ui::Tooltip::kToolInfoSize;
    info.hwnd = parent_.GetHandle();
    info.uId = kToolId;
    info.rect = RECT{0, 0, 50, 10};
    info.lpszText = const_cast<wchar_t*>(L"first text");
    tooltip_.AddTool(&info);
  }

  // The order matters: parent_ is built first because the tool record needs its handle, and
  // tooltip_ is destroyed first, while the window its tool names still exists.
  ParentWindow parent_;
  ui::Tooltip tooltip_;
};

TEST_F(TooltipTest, ToolRecordsRoundTrip) {
  ASSERT_NE(nullptr, tooltip_.GetHandle());
  // Left uninitialised on purpose: this form of GetToolInfo has to fill in the whole record
  // itself, cbSize included.
  TOOLINFOW info;
  tooltip_.GetToolInfo(parent_.GetHandle(), kToolId, &info);
  EXPECT_EQ(ui::Tooltip::kToolInfoSize, info.cbSize);
  EXPECT_TRUE(SameRect(RECT{0, 0, 50, 10}, info.rect));
  EXPECT_EQ(nullptr, info.lpszText) << "no text buffer was handed in, none is written";

  // Read, change the text, write back: the way the progress control renames its cells.
  info.lpszText = const_cast<wchar_t*>(L"second text");
  // The record that was read is written back whole, so the fields the test did not touch, such as
  // the rectangle, go back with the new text.
  tooltip_.SetToolInfo(&info);
  EXPECT_EQ(std::wstring(L"second text"), ToolText(tooltip_.GetHandle(), parent_.GetHandle(), kToolId));

  tooltip_.SetToolRect(RECT{5, 6, 25, 26}, parent_.GetHandle(), kToolId);
  tooltip_.GetToolInfo(parent_.GetHandle(), kToolId, &info);
  EXPECT_TRUE(SameRect(RECT{5, 6, 25, 26}, info.rect));

  // The plain form with a buffer that holds the whole text.
  wchar_t whole[64] = {};
  // In this form the caller supplies size, window, id and buffer. The record has no field for the
  // buffer's length, so the buffer must be big enough: "second text" needs 12 wide characters with
  // its terminator.
  TOOLINFOW asked{};
  asked.cbSize = ui::Tooltip::kToolInfoSize;
  asked.hwnd = parent_.GetHandle();
  asked.uId = kToolId;
  asked.lpszText = whole;
  tooltip_.GetToolInfo(&asked);
  EXPECT_EQ(std::wstring(L"second text"), whole);

  // Id 8 was never added, and a failed lookup throws instead of returning an empty record. The
  // same exception for id 7 after DelTool shows that the tool is really gone.
  EXPECT_THROW(tooltip_.GetToolInfo(parent_.GetHandle(), kToolId + 1, &info), base::win32::Error);
  tooltip_.DelTool(parent_.GetHandle(), kToolId);
  EXPECT_THROW(tooltip_.GetToolInfo(parent_.GetHandle(), kToolId, &info), base::win32::Error);
}

TEST_F(TooltipTest, WindowToolsAreFoundByTheirWindow) {
  ParentWindow window(kParentX, kParentY + 100, 100, 40);
  tooltip_.AddWindowTool(&window);
  TOOLINFOW info;
  tooltip_.GetToolInfo(&window, &info);
  // A window tool is identified by its own handle, which serves as both hwnd and uId. The mask
  // leaves other flags out of the comparison.
  EXPECT_EQ(static_cast<UINT>(TTF_IDISHWND | TTF_SUBCLASS),
            info.uFlags & (TTF_IDISHWND | TTF_SUBCLASS));
  EXPECT_EQ(window.GetHandle(), info.hwnd);
  EXPECT_EQ(reinterpret_cast<UINT_PTR>(window.GetHandle()), info.uId);
  tooltip_.RemoveWindowTool(&window);
  EXPECT_THROW(tooltip_.GetToolInfo(&window, &info), base::win32::Error);
}

// The control may report a delay differently from how it was sent, so expected values are
// measured, not written down. The value that should arrive is sent raw and read back, then
// SetDelayTime must lead to the same reading. For 1000000 that means the reading the control gives
// for 65535.
TEST_F(TooltipTest, DelaysAreKeptWithinTheirRange) {
  HWND tip = tooltip_.GetHandle();
  // What the control makes of a delay sent as it is.
  auto delayFor = [&](DWORD which, int ms) {
    SendMessageW(tip, TTM_SETDELAYTIME, which, static_cast<LPARAM>(ms));
    return SendMessageW(tip, TTM_GETDELAYTIME, which, 0);
  };
  // ms is what SetDelayTime is given, sentAs what should reach the control after limiting: -5000
  // becomes -1, while 250 stays 250.
  struct Case {
    const char* what;
    DWORD which;
    int ms;
    int sentAs;
  };
  const Case kCases[] = {
      {"a plain initial delay", TTDT_INITIAL, 250, 250},
      {"a plain reshow delay", TTDT_RESHOW, 123, 123},
      {"a plain auto-pop delay", TTDT_AUTOPOP, 30000, 30000},
      {"-1 as it is", TTDT_INITIAL, -1, -1},
      {"below -1 is sent as -1", TTDT_INITIAL, -5000, -1},
      {"above the range is sent as 65535", TTDT_AUTOPOP, 1000000, 65535},
  };
  for (const Case& c : kCases) {
    const LRESULT expected = delayFor(c.which, c.sentAs);
    // Overwrites the measured delay with a value no case uses, so a SetDelayTime that sent nothing
    // would not pass on the leftover.
    delayFor(c.which, 999);
    tooltip_.SetDelayTime(c.which, c.ms);
    EXPECT_EQ(expected, SendMessageW(tip, TTM_GETDELAYTIME, c.which, 0)) << c.what;
  }
  // Three different values, so a setter that addressed the wrong delay would show up in the
  // readings.
  tooltip_.SetInitialDelay(40);
  tooltip_.SetAutoPopDelay(4000);
  tooltip_.SetReshowDelay(60);
  EXPECT_EQ(40, SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0));
  EXPECT_EQ(4000, SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0));
  EXPECT_EQ(60, SendMessageW(tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0));
}

TEST_F(TooltipTest, MarginColoursTitleAndShowing) {
  HWND tip = tooltip_.GetHandle();
  // Four different sides, so a mix-up between them is noticed; the colours below use different
  // channel values for the same reason.
  tooltip_.SetMargin(RECT{1, 2, 3, 4});
  RECT margin{};
  SendMessageW(tip, TTM_GETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
  EXPECT_TRUE(SameRect(RECT{1, 2, 3, 4}, margin));
  tooltip_.SetTipBkColor(RGB(1, 2, 3));
  tooltip_.SetTipTextColor(RGB(4, 5, 6));
  EXPECT_EQ(RGB(1, 2, 3), static_cast<COLORREF>(SendMessageW(tip, TTM_GETTIPBKCOLOR, 0, 0)));
  EXPECT_EQ(RGB(4, 5, 6), static_cast<COLORREF>(SendMessageW(tip, TTM_GETTIPTEXTCOLOR, 0, 0)));
  EXPECT_NO_THROW(tooltip_.SetTitle(L"A title", TTI_INFO));

  // Visibility is checked straight after Show, with no messages pumped in between. The calls after
  // it pass if they return without throwing.
  tooltip_.Show();
  EXPECT_TRUE(IsWindowVisible(tip));
  tooltip_.Pop();
  tooltip_.Update();
  tooltip_.Activate(false);
  tooltip_.Activate(true);
}

}  // namespace
