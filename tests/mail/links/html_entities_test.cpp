#include "mail/links/html_entities.h"
#include "mail/links/link_text.h"

#include <gtest/gtest.h>

#include <string>

namespace mail {

namespace {

std::wstring Text(const base::RefStringW& s) { return std::wstring(s.GetString(), s.GetLength()); }

std::wstring Decode(const std::wstring& in, int length = -1) {
  base::RefStringW out(L"stale", -1);
  EXPECT_TRUE(DecodeHtmlEntities(in.c_str(), length >= 0 ? length : static_cast<int>(in.size()), out));
  return Text(out);
}

std::wstring Normalize(const std::wstring& in) {
  base::RefStringW s(in.c_str(), static_cast<int>(in.size()));
  NormalizeWhitespace(s);
  return Text(s);
}

}  // namespace

TEST(HtmlEntitiesTest, DecodesReferences) {
  struct Row {
    const wchar_t* in;
    const wchar_t* out;
  };
  const Row rows[] = {
      {L"a&amp;b&lt;&gt;&quot;", L"a&b<>\""},
      {L"Gr&uuml;&szlig;e &Ouml;&euro;&reg;&acute;", L"Gr\u00fc\u00dfe \u00d6\u20ac\u00ae\u00b4"},
      {L"a&nbsp;b", L"a b"},  // an ordinary space, not U+00A0
      {L"&#233;&#xe9;&#xE9;", L"\u00e9\u00e9\u00e9"},
      {L"&#65abc;", L"A"},           // leading digits only
      {L"&#x1F600;", L"\uF600"},     // the low 16 bits
      {L"x&#X41;y", L"x"},           // capital X: decimal, no digit, 0 ends the text
      {L"x&#;y", L"x"},
      {L"&AMP; &Auml;", L"&AMP; \u00c4"},  // names are case-sensitive
      {L"&unknown;", L"&unknown;"},
      {L"&abcdefgh; &abcdefghi;", L"&abcdefgh; &abcdefghi;"},
      {L"&amp &amp;", L"&amp &"},  // "amp &amp" is no name; the scan resumes behind its "&"
      {L"?a=1&b=2&amp;c=3", L"?a=1&b=2&c=3"},
      {L"&; &&amp; a&b", L"&; && a&b"},
      {L"&", L"&"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(r.in)));
    EXPECT_EQ(std::wstring(r.out), Decode(r.in));
  }
}

TEST(HtmlEntitiesTest, LookAheadStopsAtTheLength) {
  // The ";" and the digits behind the length must not be read.
  EXPECT_EQ(L"x&amp", Decode(L"x&amp;", 5));
  EXPECT_EQ(L"&#6", Decode(L"&#65;", 3));
}

TEST(HtmlEntitiesTest, NullAndEmptyInput) {
  base::RefStringW out(L"stale", -1);
  EXPECT_FALSE(DecodeHtmlEntities(nullptr, 3, out));
  EXPECT_TRUE(DecodeHtmlEntities(L"", 0, out));
  EXPECT_EQ(0, out.GetLength());
}

TEST(NormalizeWhitespaceTest, RemovesBreaksAndCollapsesBlanks) {
  struct Row {
    const wchar_t* in;
    const wchar_t* out;
  };
  const Row rows[] = {
      {L"one  \t two", L"one two"},
      {L"  lead", L"lead"},
      {L"trail \t ", L"trail "},
      {L"before \r\nafter", L"beforeafter"},
      {L"before\r\n   after", L"before after"},
      {L"bro\r\nken", L"broken"},
      {L"\r\n  x", L"x"},
      {L"a\fb\u00a0\u00a0c", L"a\fb\u00a0\u00a0c"},
      {L" \t\r\n ", L""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(r.in)));
    EXPECT_EQ(std::wstring(r.out), Normalize(r.in));
  }
}

TEST(NormalizeWhitespaceTest, LeavesSharedCopiesAlone) {
  base::RefStringW a(L"x  y", -1);
  base::RefStringW b = a;
  NormalizeWhitespace(b);
  EXPECT_EQ(L"x  y", Text(a));
  EXPECT_EQ(L"x y", Text(b));
}

// A link's text decodes its references and normalises its blanks in one pass: the same as
// the two steps one after the other, in place and into a new string, shared or not.
TEST(DecodeLinkTextTest, IsNormalisingTheDecodedReferences) {
  struct Row {
    const char* what;
    const wchar_t* in;
  };
  const Row rows[] = {
      {"nothing to decode", L"https://example.org/a?b=c"},
      {"query references", L"/t?u=1&amp;id=2&amp;x=&lt;y&gt;"},
      {"blank runs, breaks and a trailing blank", L"  a \t b\r\n c \r\n\r\n d  "},
      {"references that make blanks and breaks", L"a&nbsp;&#10;b&#32;&#32;&#13;c&nbsp;"},
      {"a blank run before a break made by a reference", L"a  &#10;b"},
      {"a zero unit ends the text behind a blank", L"a &#0;b c"},
      {"unknown and unfinished references", L"&raquo; &b=2&amp; &;x &#x41;&"},
      {"a leading reference blank", L"&nbsp;x"},
      {"long runs between references and blanks",
       L"https://example.org/track?user=0123456789&amp;id=9876543210 and  more\r\ntext&lt;"},
      {"control characters that are no blanks inside long runs",
       L"abcdefghijklmnop\x01qrstuvwxyz\x1f" L"0123456789 abcdefghij"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::wstring expected = Normalize(Decode(row.in));
    base::RefStringW text(row.in, -1);
    const base::RefStringW shared = text;
    DecodeLinkText(text);
    EXPECT_EQ(expected, Text(text));
    EXPECT_EQ(std::wstring(row.in), Text(shared));
    EXPECT_EQ(expected, Text(DecodedLinkText(shared)));
  }
}

}  // namespace mail
