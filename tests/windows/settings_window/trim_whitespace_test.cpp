/*
 * Runs a table of inputs through TrimWhitespace and compares the resulting text, then checks
 * separately what becomes of a string that needs no trimming.
 */
#include <gtest/gtest.h>

#include <string>

#include "windows/settings_window/trim_whitespace.h"

namespace windows {
namespace {

TEST(TrimWhitespaceTest, ControlCharactersAndBlanksGoAtBothEnds) {
  const struct {
    const char* what;
    const wchar_t* text;
    const wchar_t* expected;
  } kCases[] = {
      {"nothing to trim", L"proxy", L"proxy"},
      {"blanks", L"  proxy  ", L"proxy"},
      {"tabs and line breaks", L"\t\r\nproxy\n", L"proxy"},
      {"inner blanks stay", L" a b ", L"a b"},
      {"only blanks", L" \t ", L""},
      {"empty", L"", L""},
      {"a character above 32 stays", L"\u00a0x\u00a0", L"\u00a0x\u00a0"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const base::RefStringW text(c.text, -1);
    EXPECT_EQ(std::wstring(c.expected), std::wstring(TrimWhitespace(text).GetString()));
  }
  const base::RefStringW untouched(L"proxy", -1);
  // Both sides are raw character pointers, so EXPECT_EQ compares addresses, not text: an equal
  // string in a new buffer would fail here.
  EXPECT_EQ(untouched.GetString(), TrimWhitespace(untouched).GetString()) << "a shared copy";
}

}  // namespace
}  // namespace windows
