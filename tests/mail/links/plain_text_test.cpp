/*
 * Checks how web addresses are found in plain text and turned into links. FindPlainTextUrls
 * returns spans, ScanPlainText adds the found addresses to a collection, and the two character
 * tests pin down where an address may end and which characters count as letters or digits.
 */
#include "mail/links/letter_digit.h"
#include "mail/links/link_collection.h"
#include "mail/links/plain_text_scan.h"
#include "mail/links/plain_text_urls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/mail/links/collected_links.h"

namespace mail {

namespace {

// Cuts the found spans out of the text. A length of -1 means the whole text; a smaller one hides
// the rest from the search, although the characters are still there in memory.
std::vector<std::wstring> Urls(const std::wstring& text, int length = -1) {
  std::vector<std::wstring> urls;
  for (const HtmlTextSpan& s :
       FindPlainTextUrls(text.c_str(), length >= 0 ? length : static_cast<int>(text.size())))
    urls.push_back(text.substr(static_cast<size_t>(s.position), static_cast<size_t>(s.length)));
  return urls;
}

}  // namespace

TEST(PlainTextTest, FindsUrlsInRunningText) {
  struct Row {
    const char* what;
    std::wstring text;
    std::vector<std::wstring> urls;
  };
  const std::vector<Row> rows = {
      {"at the start", L"http://a.example/x is it", {L"http://a.example/x"}},
      {"at the start in capitals", L"HTTPS://a.example/ here", {L"HTTPS://a.example/"}},
      {"www at the start in capitals", L"Www.a.example.", {L"Www.a.example"}},
      {"inside, mixed case", L"see hTtP://b.example/p and WWW.c.example",
       {L"hTtP://b.example/p", L"WWW.c.example"}},
      {"sentence end", L"Go to http://a.example/login.", {L"http://a.example/login"}},
      {"trailing punctuation run", L"Really http://a.example/?!.?! yes", {L"http://a.example/"}},
      {"closing parenthesis is kept", L"(see http://a.example/)", {L"http://a.example/)"}},
      {"angle brackets and quotes end it", L"<http://a.example/a>\"http://b.example/\"",
       {L"http://a.example/a", L"http://b.example/"}},
      {"glued to a letter", L"xhttp://a.example/ Xwww.b.example", {}},
      {"glued to a digit or a letter outside ASCII",
       L"1http://a.example/ \u00e9www.b.example \u4e2dhttp://c.example/", {}},
      {"after punctuation", L"link:http://a.example/,(www.b.example", {L"http://a.example/,(www.b.example"}},
      {"www. followed by a space", L"the www. is big", {}},
      {"www. followed by a space at the start", L"www. is big", {}},
      {"www. at the end", L"visit www.", {}},
      {"no colon", L"http//a.example/ https-b", {}},
      {"control characters end it", L"http://a.example/\tnext http://b.example/\x01x",
       {L"http://a.example/", L"http://b.example/"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.urls, Urls(r.text));
  }
}

TEST(PlainTextTest, LookAheadStopsAtTheLength) {
  // Six characters end just before the colon, which must not be read.
  EXPECT_TRUE(Urls(L"a http:", 6).empty());
  EXPECT_TRUE(Urls(L"a www.x", 6).empty());
  // The limit falls inside the address, which is cut to the eight visible characters.
  EXPECT_EQ(std::vector<std::wstring>{L"http://a"}, Urls(L"http://ab", 8));
}

TEST(PlainTextTest, ScanAddsEachUrlWithItselfAsText) {
  LinkCollection links;
  EXPECT_TRUE(ScanPlainText(links, L"One http://a.example/x, then http://a.example/x again "
                                   L"and www.b.example."));
  // A comma is not cut from the end as a full stop is, so the first two addresses differ and stay
  // separate links.
  const std::vector<CollectedLink> expected = {
      {L"http://a.example/x,", L"http://a.example/x,", kLinkOwnText},
      {L"http://a.example/x", L"http://a.example/x", kLinkOwnText},
      {L"www.b.example", L"www.b.example", kLinkOwnText},
  };
  EXPECT_EQ(expected, CollectLinks(links));
  EXPECT_EQ(3, links.GetLinkCount());
  // A null text has nothing to add and counts as success.
  EXPECT_TRUE(ScanPlainText(links, nullptr));
}

TEST(PlainTextTest, UrlDelimiters) {
  for (wchar_t c : {L'\0', L'\x01', L'\t', L'\n', L' ', L'<', L'>', L'"'})
    EXPECT_TRUE(IsUrlDelimiter(c)) << int(c);
  // DEL, the no-break space and the ideographic space do not end an address, although they look
  // like blanks or controls.
  for (wchar_t c : {L'!', L'\'', L')', L'a', L'\x7f', L'\u00a0', L'\u3000'})
    EXPECT_FALSE(IsUrlDelimiter(c)) << int(c);
}

TEST(PlainTextTest, LetterTableIsOurOwn) {
  for (wchar_t c : {L'a', L'Z', L'7', L'\u00e9', L'\u00df', L'\u0416', L'\u05d0', L'\u4e2d',
                    L'\uac00', L'\uff21', L'\u0663'})
    EXPECT_TRUE(IsLetterOrDigit(c)) << int(c);
  for (wchar_t c : {L' ', L'-', L'/', L'_', L'\u00d7', L'\u00f7', L'\u00a0', L'\u2013',
                    L'\u3000', wchar_t(0xD800), wchar_t(0xFFFF)})
    EXPECT_FALSE(IsLetterOrDigit(c)) << int(c);
}

}  // namespace mail
