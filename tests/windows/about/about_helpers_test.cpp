// The helpers the own windows share: texts with specifiers, the credits' shuffle, the fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "foundation/base/scoped_handle.h"
#include "windows/about/shuffle_indices.h"
#include "windows/about/specifier_text.h"
#include "windows/about/ui_font.h"

namespace windows {
namespace {

// Values are given as text and inserted whatever letter the specifier has, %u or %s. "%%" becomes
// one percent sign and uses up no value, so "100%% %u" with "1" gives "100% 1".
TEST(ReplaceSpecifiersTest, ValuesTakeTheSpecifiersInOrderWithoutPrintf) {
  const struct {
    const char* what;
    const wchar_t* format;
    int count;  // values given: first, then second
    const wchar_t* first;
    const wchar_t* second;
    const wchar_t* expected;
  } kCases[] = {
      {"progress", L"%u of %u", 2, L"3", L"10", L"3 of 10"},
      {"German progress", L"%u von %u", 2, L"3", L"10", L"3 von 10"},
      {"version", L"Version %s", 1, L"1.2.3.4", nullptr, L"Version 1.2.3.4"},
      {"a specifier past the values is left out", L"%u of %u %s%s", 2, L"1", L"2", L"1 of 2 "},
      {"a percent sign", L"100%% %u", 1, L"1", nullptr, L"100% 1"},
      {"other conversions stay as they are", L"%d %n %u", 1, L"5", nullptr, L"%d %n 5"},
      {"a lone percent at the end", L"%u %", 1, L"5", nullptr, L"5 %"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // The length of a braced list is fixed in the source, so the row's count picks between a call
    // with two values and one with a single value.
    const std::wstring text = c.count == 2 ? ReplaceSpecifiers(c.format, {c.first, c.second})
                                           : ReplaceSpecifiers(c.format, {c.first});
    EXPECT_EQ(std::wstring(c.expected), text);
  }
  EXPECT_EQ(L"", ReplaceSpecifiers(nullptr, {L"1"}));
}

// Each round waits for a new tick before shuffling, since rounds within one tick could repeat the
// same order. Single orders may still recur among the 24 possible, so the test asks only for more
// than one distinct order in twelve rounds.
TEST(ShuffleIndicesTest, EveryOrderIsAPermutationAndOrdersChangeWithTheTick) {
  std::set<std::vector<int>> orders;
  DWORD tick = GetTickCount();
  for (int round = 0; round < 12; ++round) {
    while (GetTickCount() == tick) Sleep(1);
    tick = GetTickCount();
    std::vector<int> order = {0, 1, 2, 3};
    ShuffleIndices(order.data(), 4);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), sorted);
    orders.insert(order);
  }
  EXPECT_GT(orders.size(), 1u);
  int single = 0;
  ShuffleIndices(&single, 1);
  EXPECT_EQ(0, single);
}

TEST(CreateUiFontTest, TahomaInPointsForTheScreen) {
  HDC screen = GetDC(nullptr);
  const int resolution = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  const struct {
    const char* what;
    int points;
    bool bold;
    bool underline;
  } kCases[] = {{"normal", 8, false, false}, {"bold", 9, true, false}, {"underlined", 8, false, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    base::ScopedFont font(CreateUiFont(c.points, c.bold, c.underline));
    ASSERT_TRUE(font);
    LOGFONTW made{};
    // GetObjectW returns the attributes the font was created with, so the face name matches even
    // where the system draws with a substitute.
    ASSERT_NE(0, GetObjectW(font.Get(), sizeof(made), &made));
    // A negative height asks for character height without internal leading. At 96 dots per inch, 8
    // points give -11 and 9 points give -12.
    EXPECT_EQ(-MulDiv(c.points, resolution, 72), made.lfHeight);
    EXPECT_EQ(c.bold ? FW_BOLD : FW_NORMAL, made.lfWeight);
    EXPECT_EQ(c.underline ? 1 : 0, made.lfUnderline);
    EXPECT_STREQ(L"Tahoma", made.lfFaceName);
  }
}

}  // namespace
}  // namespace windows
