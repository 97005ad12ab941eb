// The progress control as a person meets it: over a host window painted in one colour, fed
// numbers and texts as the plug-in core feeds them, read back by its pixels, its tool
// rectangles in the thread's tooltip, and a real hover that shows a cell's tip.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/base/locks.h"
#include "foundation/base/resource_module.h"
#include "foundation/base/scoped_handle.h"
#include "foundation/base/win32_error.h"
#include "resources/image_ids.h"
#include "tests/support/own_windows/own_windows_testing.h"
#include "tests/support/ui_testing/capture.h"
#include "tests/support/ui_testing/input.h"
#include "tests/support/ui_testing/memory_canvas.h"
#include "tests/support/ui_testing/pump.h"
#include "tests/support/ui_testing/screenshot.h"
#include "tests/support/ui_testing/text_fit.h"
#include "ui/thread_ui_state.h"
#include "ui/tooltip.h"
#include "windows/about/host_access.h"
#include "windows/progress/phishing_progress_bar.h"

namespace windows {
namespace {

using testing::HostWindow;
using ui::testing::Capture;
using ui::testing::MemoryCanvas;
using ui::testing::PumpResult;
using ui::testing::PumpUntil;

// COLORREF literals are 0x00BBGGRR: 0xCA8670 is red 0x70, green 0x86, blue 0xCA. The host's colour
// differs from the bar's colours below, so a pixel count tells the control's own drawing from
// untouched background.
constexpr COLORREF kHost = RGB(232, 240, 224);
constexpr COLORREF kFill = 0xCA8670;  // the bar's top row
constexpr COLORREF kInnerFrame = 0x818181;
constexpr COLORREF kOuterFrame = 0xFFFCFB;
constexpr COLORREF kText = 0x818181;
constexpr int kWidth = 600;
constexpr int kHeight = 20;
constexpr int kFillWidth = 75;

// Null stays null instead of becoming an empty text, because the control treats a missing format
// or tip in its own way. The extra element holds the terminator.
std::unique_ptr<wchar_t[]> Copy(const wchar_t* text) {
  if (text == nullptr) return nullptr;
  std::unique_ptr<wchar_t[]> copy(new wchar_t[wcslen(text) + 1]);
  wcscpy(copy.get(), text);
  return copy;
}

// The index of a tip is also the id of its tool: tip 3 is what ToolText reads for id 3. Assigning
// frees the texts held before.
void FillTexts(ProgressBarTexts* texts, const wchar_t* format, const wchar_t* tip0,
               const wchar_t* tip1, const wchar_t* tip2, const wchar_t* tip3) {
  texts->format = Copy(format);
  texts->tooltips[0] = Copy(tip0);
  texts->tooltips[1] = Copy(tip1);
  texts->tooltips[2] = Copy(tip2);
  texts->tooltips[3] = Copy(tip3);
}

void EnglishTexts(ProgressBarTexts* texts) {
  FillTexts(texts, L"%u of %u", L"Phishing", L"Possibly Phishing", L"Manual rating necessary",
            L"No Phishing");
}

void GermanTexts(ProgressBarTexts* texts) {
  FillTexts(texts, L"%u von %u", L"Phishing", L"M\u00f6glicherweise Phishing",
            L"Manuelle Einstufung erforderlich", L"Kein Phishing");
}

// The control's font, for texts the test draws itself.
HFONT MakeStripFont() {
  // A positive lfHeight asks for a cell height of 12, not a character height. These values have to
  // match the control's own font, or the pixel comparison in ExpectTextColumn fails. The caller
  // owns the returned font.
  LOGFONTW font{};
  font.lfHeight = 12;
  font.lfWeight = FW_NORMAL;
  font.lfPitchAndFamily = FF_SWISS;
  wcscpy(font.lfFaceName, L"Tahoma");
  return CreateFontIndirectW(&font);
}

// Measuring draws nothing, so a 10 x 10 canvas does for a text of any width. The selection is
// declared after the font and so ends before it, since a font should not be deleted while a DC
// still holds it.
SIZE MeasureText(const std::wstring& text) {
  MemoryCanvas canvas(10, 10);
  base::ScopedFont font(MakeStripFont());
  base::ScopedSelectObject selected(canvas.Get(), font.Get());
  SIZE size{};
  GetTextExtentPoint32W(canvas.Get(), text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

// Where the progress text's column ends: 40, or the text's width + 4 when that is wider.
int TextLimit(const std::wstring& text) {
  // A text 30 wide gives 34 and so the minimum of 40; one 50 wide gives 54.
  const SIZE size = MeasureText(text);
  return size.cx + 4 < 40 ? 40 : size.cx + 4;
}

// The text column as the control should draw it: the text over the host's colour.
void ExpectTextColumn(const Capture& shot, const std::wstring& text) {
  // Draws the expected column on a canvas in the host's colour and compares it pixel by pixel with
  // the capture. The text ends 2 pixels before the limit: with a limit of 40 and a text 30 wide it
  // starts at x = 8.
  const int limit = TextLimit(text);
  MemoryCanvas canvas(limit, kHeight, kHost);
  base::ScopedFont font(MakeStripFont());
  {
    base::ScopedSelectObject selected(canvas.Get(), font.Get());
    // Without this, TextOutW would fill the box behind the letters with the DC's background
    // colour, and the host's colour would be lost there.
    SetBkMode(canvas.Get(), TRANSPARENT);
    SetTextColor(canvas.Get(), kText);
    const SIZE size = MeasureText(text);
    TextOutW(canvas.Get(), limit - 2 - size.cx, kHeight / 2 - size.cy / 2, text.c_str(),
             static_cast<int>(text.size()));
  }
  const Capture expected = canvas.ToCapture();
  int differing = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < limit; ++x)
      if (shot.At(x, y) != expected.At(x, y)) ++differing;
  EXPECT_EQ(0, differing) << "text column of \"" << std::string(text.begin(), text.end())
                          << "\" differs";
  // Keeps the comparison from passing on two blank columns: the expected picture must hold real
  // text pixels.
  EXPECT_GT(expected.Count(kText), 0);
}

// The tooltip's record of a tool, read with a null text pointer.
RECT ToolRectInTooltip(HWND control, UINT id) {
  // The tooltip finds a tool by the pair of window and id, so both must be those the control
  // registered. A missing tooltip or tool gives a rectangle of -1s, which fails the comparison
  // instead of passing for an empty one.
  TOOLINFOW info{};
  info.cbSize = ui::Tooltip::kToolInfoSize;
  info.hwnd = control;
  info.uId = id;
  ui::Tooltip* tooltip = ui::GetThreadTooltip(false);
  if (tooltip == nullptr ||
      !SendMessageW(tooltip->GetHandle(), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info))) {
    return RECT{-1, -1, -1, -1};
  }
  return info.rect;
}

// The buffer starts zeroed, so a tool that is not there reads as an empty text, just like a tool
// with an empty tip. The 256 in the message is the buffer's size in characters.
std::wstring ToolText(HWND control, UINT id) {
  wchar_t text[256] = {};
  TOOLINFOW info{};
  info.cbSize = ui::Tooltip::kToolInfoSize;
  info.hwnd = control;
  info.uId = id;
  info.lpszText = text;  // holds every text these tests give
  ui::Tooltip* tooltip = ui::GetThreadTooltip(false);
  if (tooltip == nullptr) return L"<no tooltip>";
  SendMessageW(tooltip->GetHandle(), TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&info));
  return text;
}

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

::testing::AssertionResult RectIs(const RECT& actual, const RECT& expected) {
  if (SameRect(actual, expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.left << ", " << actual.top << ", " << actual.right << ", "
         << actual.bottom << ") instead of (" << expected.left << ", " << expected.top << ", "
         << expected.right << ", " << expected.bottom << ")";
}

// Each test builds its control with Make, feeds it with Show and the setters, and reads it back
// through Shot, the tool rectangles or the painted values.
class ProgressBarTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The control goes before its parent window; the opposite order has its own test. Clearing the
    // host access takes back the lock function that one test installs, so the next test's paints
    // do not use it.
    bar_.reset();
    host_.reset();
    SetHostAccess(nullptr, nullptr);
  }

  // A failed assertion in here only leaves Make, and the test that called it goes on.
  void Make(int height = kHeight, bool withTexts = true) {
    host_.reset(new HostWindow(40, 60, kWidth, height, kHost));
    bar_.reset(new PhishingProgressBar);
    // The icons come in another order than the tips: "no phishing" is second here but last, index
    // 3, among the tips.
    bar_->SetIcons(GetModuleHandleW(nullptr), IDI_CELL_PHISHING, IDI_CELL_NO_PHISHING,
                   IDI_CELL_POSSIBLY_PHISHING, IDI_CELL_MANUAL);
    ProgressBarParams params;
    params.parent = host_->Get();
    params.logo = base::ResourceModule(GetModuleHandleW(nullptr), 0).LoadImage(IDB_PROGRESS_LOGO);
    params.area = {0, 0, kWidth, height};
    if (withTexts) EnglishTexts(&params.texts);
    ASSERT_TRUE(bar_->Create(params));
  }

  // The tests rely on Redraw having painted by the time it returns: they read pixels, tool
  // rectangles and painted values straight afterwards, without pumping messages.
  void Show(double position, uint32_t maximum) {
    bar_->SetPosition(position);
    bar_->SetMaximum(maximum);
    bar_->Redraw();
  }

  Capture Shot() { return Capture::OfWindow(bar_->GetHandle()); }

  // The logo button's position in the control's client coordinates.
  POINT LogoPosition() {
    // The logo is a window of its own, so its place comes from its screen rectangle and is
    // converted to the control's coordinates.
    RECT r{};
    GetWindowRect(bar_->GetLogo().GetHandle(), &r);
    POINT p{r.left, r.top};
    ScreenToClient(bar_->GetHandle(), &p);
    return p;
  }

  std::unique_ptr<HostWindow> host_;
  std::unique_ptr<PhishingProgressBar> bar_;
};

TEST_F(ProgressBarTest, WithoutARunTheTextColumnIsEmptyAndAGrayFrameComesFirst) {
  Make();
  // With false as the last argument the tests call Show before they look at the result; with true
  // they read rectangles and pixels at once.
  bar_->SetCounts(3, 5, 9, 2, false);
  Show(0, 0);
  const Capture shot = Shot();
  ui::testing::SaveScreenshot(shot, "progress-idle");
  EXPECT_EQ(40 * kHeight, shot.Count(kHost, RECT{0, 0, 40, kHeight}));
  // The frame: from x = 42, 76 wide, rows 8 and 12 for a 20-pixel strip.
  const COLORREF gray = GetSysColor(COLOR_GRAYTEXT);
  EXPECT_EQ(76, shot.Count(gray, RECT{0, 8, 125, 9}));
  EXPECT_EQ(gray, shot.At(42, 8));
  EXPECT_EQ(gray, shot.At(117, 12));
  EXPECT_EQ(kHost, shot.At(41, 8));
  EXPECT_EQ(kHost, shot.At(118, 8));
  EXPECT_EQ(gray, shot.At(42, 10));
  EXPECT_EQ(kHost, shot.At(43, 10));  // an empty frame
  // The first cell's icon right after it, and its tool over the icon.
  EXPECT_LT(shot.Count(kHost, RECT{128, 7, 136, 15}), 64);
  // The tool's rectangle lies one pixel above the icon's square: rows 6 to 13 against 7 to 14. The
  // next check asks the tooltip itself, as the control's record and the tooltip's copy could drift
  // apart.
  EXPECT_TRUE(RectIs(bar_->GetToolRect(0), RECT{128, 6, 136, 14}));
  EXPECT_TRUE(RectIs(ToolRectInTooltip(bar_->GetHandle(), 0), RECT{128, 6, 136, 14}));
}

TEST_F(ProgressBarTest, PositionShowsItsWholePartAndFillsItsShareOfTheBar) {
  // Every ordered comparison with NaN is false, so clamping by comparisons alone would let it
  // through; hence a case of its own.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The fill is the share of 75 pixels, with the unfilled part cut to whole pixels: 2.5 of 10
  // leaves 56.25, cut to 56, so 19 are filled. The text cuts the position instead, to 2.
  const struct {
    const char* what;
    double position;
    uint32_t maximum;
    const wchar_t* text;
    int fill;
  } kCases[] = {
      {"a quarter: 56 pixels short", 2.5, 10, L"2 of 10", 19},
      {"all done", 10, 10, L"10 of 10", 75},
      {"past the maximum: clamped", 12, 10, L"10 of 10", 75},
      {"negative: clamped to 0", -3, 10, L"0 of 10", 0},
      {"not a number: 0", nan, 10, L"0 of 10", 0},
  };
  Make();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Show(c.position, c.maximum);
    const Capture shot = Shot();
    ExpectTextColumn(shot, c.text);
    // The outer frame starts 1 right of the text column, the fill 2 further, on row 9.
    const int frame = TextLimit(c.text) + 1;
    // With a text column of 40 the outer frame is at x = 41, the inner one at 42, the fill starts
    // at 43 and the box's right edge is at 118.
    EXPECT_EQ(kOuterFrame, shot.At(frame, 9));
    EXPECT_EQ(kInnerFrame, shot.At(frame + 1, 9));
    // The first count covers the whole row, the second only the expected stretch. Both being equal
    // proves that the fill is unbroken, starts at the left and appears nowhere else.
    EXPECT_EQ(c.fill, shot.Count(kFill, RECT{0, 9, kWidth, 10}));
    EXPECT_EQ(c.fill, shot.Count(kFill, RECT{frame + 2, 9, frame + 2 + c.fill, 10}));
    EXPECT_EQ(kInnerFrame, shot.At(frame + 2 + kFillWidth, 9)) << "the box's right edge";
    if (c.fill > 0) {
      EXPECT_EQ(COLORREF{0xA6624C}, shot.At(frame + 2, 11)) << "the bottom row";
    }
  }
}

TEST_F(ProgressBarTest, ALargeCountWidensItsCellAndMovesTheNextCellsTheirToolsAndTheLogo) {
  Make();
  // A run is needed, so that the cells follow a real progress text; its width stays the same while
  // the counts change, and only the first count can move anything.
  Show(1, 4);
  bar_->SetCounts(1, 1, 1, 1, true);
  const RECT narrow2 = bar_->GetToolRect(2);
  const RECT narrow3 = bar_->GetToolRect(3);
  const POINT narrowLogo = LogoPosition();
  bar_->SetCounts(12345, 1, 1, 1, true);
  const int delta = MeasureText(L"12345").cx - MeasureText(L"1").cx;
  // Without a real difference in width the checks below would hold even if nothing moved.
  ASSERT_GT(delta, 0);
  EXPECT_EQ(narrow2.left + delta, bar_->GetToolRect(2).left);
  EXPECT_EQ(narrow3.left + delta, bar_->GetToolRect(3).left);
  EXPECT_TRUE(RectIs(ToolRectInTooltip(bar_->GetHandle(), 2), bar_->GetToolRect(2)));
  EXPECT_TRUE(RectIs(ToolRectInTooltip(bar_->GetHandle(), 3), bar_->GetToolRect(3)));
  EXPECT_EQ(narrowLogo.x + delta, LogoPosition().x);
  // The logo's pixels are on screen where it moved to.
  const Capture shot = Shot();
  const POINT logo = LogoPosition();
  // The square has 256 pixels; fewer than 200 in the host's colour means that at least 57 belong
  // to the logo.
  EXPECT_LT(shot.Count(kHost, RECT{logo.x, logo.y, logo.x + 16, logo.y + 16}), 200);
}

TEST_F(ProgressBarTest, ThePossiblyPhishingCountIsNeverShownAndItsToolKeepsItsFirstPlace) {
  Make();
  Show(1, 4);
  bar_->SetCounts(1, 2, 0, 3, true);
  const Capture before = Shot();
  // Only the third count changes, from 0 to a wide number, so any difference between the two
  // captures would come from it.
  bar_->SetCounts(1, 2, 98765, 3, true);
  const Capture after = Shot();
  EXPECT_EQ(before.Pixels(), after.Pixels());
  // This place is not derived from the drawn cells: it stays the same whatever the counts and the
  // text widths are.
  EXPECT_TRUE(RectIs(bar_->GetToolRect(1), RECT{0, 0, 50, 10}));
  EXPECT_TRUE(RectIs(ToolRectInTooltip(bar_->GetHandle(), 1), RECT{0, 0, 50, 10}));
}

TEST_F(ProgressBarTest, AStripLowerThanTheBarDrawsNoBarAndMovesNothingDuringARun) {
  Make(9);
  bar_->SetCounts(1, 2, 0, 3, false);
  // Without a run the cells and the logo have their places (the empty frame has no limit).
  Show(0, 0);
  // The places from the idle layout are the reference for the run below.
  const POINT idleLogo = LogoPosition();
  RECT idleTools[kProgressCellCount];
  for (int cell = 0; cell < kProgressCellCount; ++cell) idleTools[cell] = bar_->GetToolRect(cell);
  // Counts this wide would push the cells and the logo to the right if the run were laid out, so
  // unchanged places show that the layout was skipped.
  bar_->SetCounts(11111, 22222, 0, 33333, false);
  Show(5, 10);
  const Capture shot = Shot();
  EXPECT_EQ(0, shot.Count(kFill));
  EXPECT_EQ(0, shot.Count(kOuterFrame));
  EXPECT_EQ(idleLogo.x, LogoPosition().x);
  EXPECT_EQ(idleLogo.y, LogoPosition().y);
  for (int cell = 0; cell < kProgressCellCount; ++cell)
    EXPECT_TRUE(RectIs(bar_->GetToolRect(cell), idleTools[cell])) << "cell " << cell;
}

TEST_F(ProgressBarTest, NewTextsChangeTheProgressTextAndEveryTip) {
  Make();
  Show(3, 10);
  const Capture english = Shot();
  ui::testing::SaveScreenshot(english, "progress-en");
  ExpectTextColumn(english, L"3 of 10");
  EXPECT_EQ(L"No Phishing", ToolText(bar_->GetHandle(), 3));

  ProgressBarTexts german;
  GermanTexts(&german);
  // No Show follows: the new texts have to reach the screen and the tooltip through SetTexts
  // alone.
  bar_->SetTexts(german);
  const Capture shot = Shot();
  ui::testing::SaveScreenshot(shot, "progress-de");
  ExpectTextColumn(shot, L"3 von 10");
  EXPECT_EQ(L"Kein Phishing", ToolText(bar_->GetHandle(), 3));
  EXPECT_EQ(L"M\u00f6glicherweise Phishing", ToolText(bar_->GetHandle(), 1));
  EXPECT_EQ(L"Manuelle Einstufung erforderlich", ToolText(bar_->GetHandle(), 2));
  EXPECT_STREQ(L"%u von %u", bar_->GetFormat());

  // No format: the built-in one.
  ProgressBarTexts none;
  // Null means two things here: a null format brings back the built-in one, while a null tip
  // leaves the German one in place.
  bar_->SetTexts(none);
  ExpectTextColumn(Shot(), L"3 of 10");
  EXPECT_EQ(L"Kein Phishing", ToolText(bar_->GetHandle(), 3)) << "a missing tip keeps the old";
}

TEST_F(ProgressBarTest, BadInputGivesTheDefaultsAndAControlWithoutTheMissingParts) {
  host_.reset(new HostWindow(40, 60, kWidth, kHeight, kHost));
  bar_.reset(new PhishingProgressBar);
  bar_->SetIcons(GetModuleHandleW(nullptr), 9999, 9998, 9997, 9996);  // no such icons
  ProgressBarParams params;  // no logo, format or tips
  params.parent = host_->Get();
  params.area = {0, 0, kWidth, kHeight};
  ASSERT_TRUE(bar_->Create(params));
  EXPECT_EQ(0, bar_->GetLogo().GetSize().cx);
  EXPECT_EQ(0, bar_->GetLogo().GetSize().cy);
  bar_->SetCounts(7, 0, 0, 0, false);
  Show(1, 4);
  const Capture shot = Shot();
  ExpectTextColumn(shot, L"1 of 4");
  EXPECT_EQ(L"", ToolText(bar_->GetHandle(), 0));
  // The first cell shows its count without an icon: its icon's square is the host's.
  const RECT icon = bar_->GetToolRect(0);
  // All 64 pixels of the 8 x 8 icon square must be the host's. The square is one pixel below the
  // tool's rectangle, hence the + 1.
  EXPECT_EQ(64, shot.Count(kHost, RECT{icon.left, icon.top + 1, icon.right, icon.bottom + 1}));
  EXPECT_GT(shot.Count(0x786666, RECT{icon.right, 0, icon.right + 20, kHeight}), 0);
}

TEST_F(ProgressBarTest, ACreationWhoseToolsAreRefusedLeavesNoWindow) {
  host_.reset(new HostWindow(40, 60, kWidth, kHeight, kHost));
  // The thread's tooltip without its window refuses every tool.
  ASSERT_NE(nullptr, ui::GetThreadUiState(true));
  ui::Tooltip* tooltip = ui::GetThreadTooltip(true);
  ASSERT_NE(nullptr, tooltip);
  // The tooltip object stays while its window is gone, so adding a tool fails inside Create.
  DestroyWindow(tooltip->GetHandle());
  bar_.reset(new PhishingProgressBar);
  ProgressBarParams params;
  params.parent = host_->Get();
  params.area = {0, 0, kWidth, kHeight};
  EXPECT_THROW(bar_->Create(params), base::win32::Error);
  EXPECT_EQ(nullptr, bar_->GetHandle());
  // The handle being null is not enough: this looks among the host's children for a control left
  // behind by the failed creation.
  EXPECT_EQ(nullptr, FindWindowExW(host_->Get(), nullptr, PhishingProgressBar::kClassName, nullptr));
  ui::ReleaseThreadUiState();  // a fresh tooltip for whatever follows
}

TEST_F(ProgressBarTest, AnInvalidationFromAnotherThreadIsPaintedLater) {
  Make();
  Show(1, 10);
  const int paints = bar_->GetPaintCount();
  bar_->SetPosition(7);
  std::thread worker([this] { bar_->Invalidate(); });
  // The UI thread waits here without pumping messages, so Invalidate must not wait for that
  // thread; otherwise both would hang. The paint itself comes only with the pumping below.
  worker.join();
  ASSERT_EQ(PumpResult::kDone, PumpUntil([&] { return bar_->GetPaintCount() > paints; }, 5000));
  EXPECT_DOUBLE_EQ(7.0, bar_->GetPaintedPosition());
}

// At namespace scope, because SetHostAccess takes a plain function pointer, which cannot carry a
// captured lock.
base::CriticalSection g_counters_lock;
base::CriticalSection* TestCountersLock() { return &g_counters_lock; }

TEST_F(ProgressBarTest, ThePaintReadsTheNumbersUnderTheCountersLock) {
  Make();
  SetHostAccess(nullptr, &TestCountersLock);
  Show(1, 10);
  HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread worker([&] {
    // The event is set only once the lock is held, and the sleep gives the UI thread time to reach
    // the paint and block on it.
    base::ScopedLock lock(&g_counters_lock);
    SetEvent(held);
    Sleep(100);
    // Written as the worker writes: while the paint waits for the lock.
    bar_->SetMaximum(20);
    bar_->SetPosition(6);
  });
  WaitForSingleObject(held, INFINITE);
  bar_->Redraw();
  worker.join();
  CloseHandle(held);
  // A paint that did not wait would have kept 10 and 1. If the UI thread is slow and paints after
  // the worker is done, it still reads 20 and 6, so a delay cannot fail the test.
  EXPECT_EQ(20u, bar_->GetPaintedMaximum());
  EXPECT_DOUBLE_EQ(6.0, bar_->GetPaintedPosition());
}

TEST_F(ProgressBarTest, TheWindowMayGoWithItsParentBeforeTheObject) {
  Make();
  HWND control = bar_->GetHandle();
  // Destroying a parent window destroys its children too; the object must notice this and drop its
  // handle.
  host_.reset();
  EXPECT_FALSE(IsWindow(control));
  EXPECT_EQ(nullptr, bar_->GetHandle());
  bar_.reset();  // no second DestroyWindow, nothing left behind
  EXPECT_EQ(nullptr, bar_.get());
}

TEST_F(ProgressBarTest, HoveringACellShowsItsTipInTheCurrentLanguage) {
  Make();
  Show(0, 0);
  ui::Tooltip* tooltip = ui::GetThreadTooltip(false);
  ASSERT_NE(nullptr, tooltip);
  HWND tip = tooltip->GetHandle();
  SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 50);
  const auto hoverCell3 = [&]() -> std::wstring {
    // The pointer first leaves the cell and the old tip has to vanish; otherwise the wait for a
    // visible tip would end at once on the previous one.
    ui::testing::SendMouseMove(POINT{5, 5});
    PumpUntil([&] { return !IsWindowVisible(tip); }, 3000);
    ui::testing::PumpFor(100);
    // Read anew on each hover, since other texts can move the cells.
    const RECT tool = bar_->GetToolRect(3);
    POINT centre{(tool.left + tool.right) / 2, (tool.top + tool.bottom) / 2};
    ClientToScreen(bar_->GetHandle(), &centre);
    ui::testing::SendMouseMove(centre);
    if (PumpUntil([&] { return IsWindowVisible(tip) != FALSE; }, 5000) != PumpResult::kDone)
      return L"<no tip shown>";
    wchar_t text[256] = {};
    TOOLINFOW info{};
    info.cbSize = ui::Tooltip::kToolInfoSize;
    info.lpszText = text;
    // Asks for whichever tool the tip is showing, so no window or id is filled in, and a tip from
    // the wrong cell would be noticed.
    SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    return text;
  };
  // The shown tip's text in the room the tip gives it, with the tip's font.
  const auto tipCut = [&](const std::wstring& text) {
    RECT room{};
    GetWindowRect(tip, &room);
    // FALSE turns the tip's window rectangle into the rectangle left for its text, without border
    // and margins.
    SendMessageW(tip, TTM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&room));
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(tip, WM_GETFONT, 0, 0));
    return ui::testing::CutTexts({{"tip", text, font, room, DT_SINGLELINE | DT_NOPREFIX}});
  };
  const std::vector<std::string> none;
  const std::wstring english = hoverCell3();
  EXPECT_EQ(L"No Phishing", english);
  EXPECT_EQ(none, tipCut(english));
  ui::testing::SaveWindowScreenshot(tip, "progress-tip-en");
  ProgressBarTexts german;
  GermanTexts(&german);
  bar_->SetTexts(german);
  const std::wstring germanTip = hoverCell3();
  EXPECT_EQ(L"Kein Phishing", germanTip);
  EXPECT_EQ(none, tipCut(germanTip));
  ui::testing::SaveWindowScreenshot(tip, "progress-tip-de");
  ui::testing::SendMouseMove(POINT{5, 5});
}

}  // namespace
}  // namespace windows
