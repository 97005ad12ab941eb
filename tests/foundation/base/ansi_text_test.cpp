/*
 * Checks the conversion of wide text to the thread's ANSI code page against fixed bytes, and once
 * through widening and back. The expected bytes hold only for code page 1252, so the test stops
 * first if another one is active.
 */
#include "foundation/base/ansi_text.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/base/platform.h"

namespace {

// Pointer and length are both used so that a zero inside the text reaches the comparison.
std::string Narrow(const base::RefStringA& s) { return std::string(s.GetString(), s.GetLength()); }
std::wstring Wide(const base::RefStringW& s) { return std::wstring(s.GetString(), s.GetLength()); }

TEST(AnsiTextTest, NarrowingMatchesWideningInTheThreadCodePage) {
  // The test prefix runs with code page 1252; the rows below assume it.
  ASSERT_EQ(1252u, GetACP());
  // A length of -1 measures up to the terminator. Another value is the count of units to convert:
  // 2 turns "de-extra" into "de".
  struct Case {
    const char* what;
    std::wstring wide;
    int length;
    std::string narrow;
  } cases[] = {
      {"plain host", L"a.example", -1, "a.example"},
      {"latin-1 letter", L"m\u00fcller.example", -1, "m\xfcller.example"},
      {"outside the code page", L"\u4e2d.example", -1, "?.example"},
      {"length cuts the text", L"de-extra", 2, "de"},
      {"embedded zero kept by length", std::wstring(L"a\0b", 3), 3, std::string("a\0b", 3)},
      {"empty", L"", -1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.narrow, Narrow(base::NarrowAnsiText(c.wide.c_str(), c.length))) << c.what;
  }
  EXPECT_EQ(0, base::NarrowAnsiText(nullptr, -1).GetLength()) << "null";
  const std::wstring back = Wide(base::WidenAnsiText("m\xfcller", -1));
  EXPECT_EQ("m\xfcller", Narrow(base::NarrowAnsiText(back.c_str(), -1))) << "round trip";
}

}  // namespace
