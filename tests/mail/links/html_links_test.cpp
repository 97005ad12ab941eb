#include "mail/links/html_links.h"
#include "mail/links/wide_char_search.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace mail {

namespace {

std::wstring Text(const base::RefStringW& s) { return std::wstring(s.GetString(), s.GetLength()); }

// A record as the tests write it; flags spelled as "i" (image), "u" (usemap), "f" (form).
struct Record {
  LinkType type;
  std::wstring url;
  std::wstring text;
  std::wstring imageText;
  std::string facts;
};

bool operator==(const Record& a, const Record& b) {
  return a.type == b.type && a.url == b.url && a.text == b.text && a.imageText == b.imageText &&
         a.facts == b.facts;
}

std::ostream& operator<<(std::ostream& os, const Record& r) {
  return os << "{" << static_cast<int>(r.type) << " url=" << testing::PrintToString(r.url)
            << " text=" << testing::PrintToString(r.text)
            << " image=" << testing::PrintToString(r.imageText) << " " << r.facts << "}";
}

Record Seen(const HtmlLink& l) {
  std::string facts;
  if (l.imageInAnchor) facts += "i";
  if (l.imageHasUsemap) facts += "u";
  if (l.formInAnchor) facts += "f";
  return Record{l.type, Text(l.url), Text(l.text), Text(l.imageText), facts};
}

constexpr LinkType A = LinkType::Anchor;
constexpr LinkType AREA = LinkType::Area;
constexpr LinkType FORM = LinkType::Form;
constexpr LinkType BASE = LinkType::Base;

struct Case {
  const char* what;
  std::wstring html;
  int result;
  std::vector<Record> records;
  // When >= 0, only this many characters are scanned; the rest of html would complete the
  // construct, so reading past the length shows up as a wrong result.
  int length = -1;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"anchor with a word", L"<a href=\"http://x.example/\">word</a>", 0,
       {{A, L"http://x.example/", L"word", L"", ""}}},
      {"apostrophes and unquoted values",
       L"<a href='http://a.example/'>1</a><a href=http://b.example/p?q=1>2</a>", 0,
       {{A, L"http://a.example/", L"1", L"", ""}, {A, L"http://b.example/p?q=1", L"2", L"", ""}}},
      {"capital tag and attribute names", L"<A HREF=http://x.example/>X</A>after", 0,
       {{A, L"http://x.example/", L"X", L"", ""}}},
      {"quoted value with blanks and >", L"<a title=\"a > b\" href=\"http://x.example/a b\">t</a>",
       0, {{A, L"http://x.example/a b", L"t", L"", ""}}},
      {"empty value passed over for a later one",
       L"<a href=\"\" nofollow href = \"http://x.example/\">t</a>", 0,
       {{A, L"http://x.example/", L"t", L"", ""}}},
      {"tags inside an anchor are dropped, their text kept, nothing decoded",
       L"<a href=u>Hello <b>big</b>\r\n<s>w&amp;rld</s></a>", 0,
       {{A, L"u", L"Hello big\r\nw&amp;rld", L"", ""}}},
      {"href inside a comment", L"<!-- <a href=http://hidden.example/>x</a> --><p>text", 0, {}},
      {"comment inside an anchor leaves no text behind",
       L"<a href=u>a<!-- c -->b</a>", 0, {{A, L"u", L"ab", L"", ""}}},
      {"script content is skipped, its end tag in capitals",
       L"<a href=u>x<script>document.write('<a href=http://s.example/>')</SCRIPT>y</a>", 0,
       {{A, L"u", L"xy", L"", ""}}},
      {"declaration and processing instruction",
       L"<!DOCTYPE html PUBLIC \"-//W3C//DTD > HTML\"><?xml version='1.0'?><a href=u>t</a>", 0,
       {{A, L"u", L"t", L"", ""}}},
      {"unclosed first anchor takes the text up to the second",
       L"<a href=one>first <a href=two>second</a>", 0,
       {{A, L"one", L"first ", L"", ""}, {A, L"two", L"second", L"", ""}}},
      {"anchor open at the end keeps no text", L"<a href=u>never closed", 0,
       {{A, L"u", L"", L"", ""}}},
      {"anchor without href holding an image", L"<a name=top><img src=i.png alt=\"Bank\"></a>", 0,
       {{A, L"", L"", L"Bank", "i"}}},
      {"empty alt gives the title; the last image counts",
       L"<a href=u><img alt=First><img alt=\"\" title=Second /></a>", 0,
       {{A, L"u", L"", L"Second", "i"}}},
      {"image with usemap, image outside an anchor ignored",
       L"<img usemap=#m alt=out><a href=u><IMG USEMAP=\"#m\"></a>", 0,
       {{A, L"u", L"", L"", "iu"}}},
      {"areas with and without href",
       L"<map><area shape=rect href=\"http://a.example/\"><area nohref></map>", 0,
       {{AREA, L"http://a.example/", L"", L"", ""}}},
      {"form inside an anchor",
       L"<a href=u><form action=\"http://f.example/post\"></form>Go</a><form method=post>", 0,
       {{A, L"u", L"Go", L"", "f"}, {FORM, L"http://f.example/post", L"", L"", ""}}},
      {"base references before and after a link",
       L"<base href=\"http://b1.example/\"><a href=rel>r</a><BASE HREF=http://b2.example/>", 0,
       {{BASE, L"http://b1.example/", L"", L"", ""}, {A, L"rel", L"r", L"", ""},
        {BASE, L"http://b2.example/", L"", L"", ""}}},
      {"mailto, javascript and # targets are kept as written",
       L"<a href=\"mailto:a@b.example\">m</a><a href=\"javascript:open('http://j.example/')\">j</a>"
       L"<a href=\"#top\">t</a>",
       0,
       {{A, L"mailto:a@b.example", L"m", L"", ""},
        {A, L"javascript:open('http://j.example/')", L"j", L"", ""}, {A, L"#top", L"t", L"", ""}}},
      {"entities and percent escapes stay undecoded",
       L"<a href=\"http://x.example/a%20b?c=1&amp;d=2\">&uuml;</a>", 0,
       {{A, L"http://x.example/a%20b?c=1&amp;d=2", L"&uuml;", L"", ""}}},
      {"empty-element slash", L"<a href=u/><br/>x</a>", 0, {{A, L"u/", L"x", L"", ""}}},

      // "<" that opens no tag is text.
      {"a < b inside an anchor", L"<a href=u>a < b</a>", 0, {{A, L"u", L"a < b", L"", ""}}},
      {"<3 and <= are text", L"I <3 you <a href=u>x<=y</a> 1<2", 0,
       {{A, L"u", L"x<=y", L"", ""}}},
      {"a trailing < is text", L"<a href=u>t</a><", 0, {{A, L"u", L"t", L"", ""}}},
      {"a < before a letter outside ASCII is text",
       L"<a href=u>\u00e9<\u00e9t\u00e9</a>", 0, {{A, L"u", L"\u00e9<\u00e9t\u00e9", L"", ""}}},

      // A tag that fails is text: its "<" is kept and the links before and after it count.
      {"unclosed quote in a processing instruction", L"<a href=u>t</a><?'><a href=v>w</a>", 0,
       {{A, L"u", L"t", L"", ""}, {A, L"v", L"w", L"", ""}}},
      {"unclosed quote in a start tag", L"<a href=u>t</a><x a='><a href=v>w</a>", 0,
       {{A, L"u", L"t", L"", ""}, {A, L"v", L"w", L"", ""}}},
      {"unclosed quote in the anchor itself", L"<a href=u>t</a><a href='v>w</a><a href=x>y</a>",
       0, {{A, L"u", L"t", L"", ""}, {A, L"x", L"y", L"", ""}}},
      {"empty attribute name", L"<a href=u>t</a><p =x><a href=v>w</a>", 0,
       {{A, L"u", L"t", L"", ""}, {A, L"v", L"w", L"", ""}}},
      {"failed tag inside an anchor is part of its text", L"<a href=u>a<p =x>b</a>", 0,
       {{A, L"u", L"a<p =x>b", L"", ""}}},
      {"comment without its end", L"<a href=u>t</a><!-- open <a href=v>w</a>", 0,
       {{A, L"u", L"t", L"", ""}, {A, L"v", L"w", L"", ""}}},
      {"script without its end tag", L"<a href=u>t</a><script>x</scrip><a href=v>w</a>", 0,
       {{A, L"u", L"t", L"", ""}, {A, L"v", L"w", L"", ""}}},
      {"unclosed quote in a declaration", L"<a href=u>t</a><!x 'y><a href=v>w</a>", 0,
       {{A, L"u", L"t", L"", ""}, {A, L"v", L"w", L"", ""}}},
      {"processing instruction without > ends the text quietly", L"<a href=u>t</a><?php x", 0,
       {{A, L"u", L"t", L"", ""}}},
      {"many failing tags before a link",
       L"<x a='><p =x><?'><!-- <script><a href=v>w</a>", 0, {{A, L"v", L"w", L"", ""}}},

      // Script ends, slashes and comment ends as browsers read them.
      {"script end tag followed by a blank",
       L"<script>document.write('<a href=s>')</script ><a href=v>w</a>", 0,
       {{A, L"v", L"w", L"", ""}}},
      {"script end tag followed by / and attributes",
       L"<script>x</script/><a href=v>w</a><script>y</SCRIPT x='1'><a href=z>q</a>", 0,
       {{A, L"v", L"w", L"", ""}, {A, L"z", L"q", L"", ""}}},
      {"a longer name does not end a script",
       L"<script>x</scripts><a href=s>s</a></script><a href=v>w</a>", 0,
       {{A, L"v", L"w", L"", ""}}},
      {"slash before an attribute name", L"<a/href=v>w</a>", 0, {{A, L"v", L"w", L"", ""}}},
      {"slash behind a quoted value", L"<a title=\"t\"/href=v>w</a>", 0,
       {{A, L"v", L"w", L"", ""}}},
      {"slash ends an attribute name", L"<a download/href=v>w</a>", 0,
       {{A, L"v", L"w", L"", ""}}},
      {"slash behind = and inside a value stays", L"<a href=/x/ title=a/b>w</a>", 0,
       {{A, L"/x/", L"w", L"", ""}}},
      {"<!--> ends a comment at once", L"<!--><a href=v>w</a>-->", 0, {{A, L"v", L"w", L"", ""}}},
      {"<!---> ends a comment at once", L"<!---><a href=v>w</a>", 0, {{A, L"v", L"w", L"", ""}}},
      {"--!> ends a comment", L"<!-- c --!><a href=v>w</a>", 0, {{A, L"v", L"w", L"", ""}}},

      // Look-aheads stop at the length, not at what follows it.
      {"comment end beyond the length", L"<a href=u>t</a><!-- c -->", 0,
       {{A, L"u", L"t", L"", ""}}, 23},
      {"script end beyond the length", L"<script>x</script><a href=u>", 0, {}, 17},
      {"quote end beyond the length", L"<a href=u>t</a><a href='v'>", 0,
       {{A, L"u", L"t", L"", ""}}, 25},
      {"end tag beyond the length", L"<a href=u>t</a>", 0, {{A, L"u", L"", L"", ""}}, 13},
      {"start tag beyond the length", L"<a href=u>", 0, {}, 9},
  };
  return cases;
}

}  // namespace

TEST(HtmlLinksTest, TableOfCases) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    std::vector<HtmlLink> links;
    const int length = c.length >= 0 ? c.length : static_cast<int>(c.html.size());
    EXPECT_EQ(c.result, ExtractHtmlLinks(c.html.c_str(), length, links));
    std::vector<Record> seen;
    for (const HtmlLink& l : links) seen.push_back(Seen(l));
    EXPECT_EQ(c.records, seen);
  }
}

TEST(HtmlLinksTest, NullTextFails) {
  std::vector<HtmlLink> links;
  EXPECT_EQ(-1, ExtractHtmlLinks(nullptr, 0, links));
  EXPECT_TRUE(links.empty());
}

TEST(HtmlLinksTest, AttributeLimitIsSixtyFour) {
  auto tagWith = [](int attributes) {
    std::wstring html = L"<a href=u>t</a><a";
    for (int i = 0; i < attributes - 1; ++i) html += L" x" + std::to_wstring(i) + L"=1";
    html += L" href=v>w</a>";
    return html;
  };
  std::vector<HtmlLink> links;
  std::wstring html = tagWith(64);
  EXPECT_EQ(0, ExtractHtmlLinks(html.c_str(), static_cast<int>(html.size()), links));
  ASSERT_EQ(2u, links.size());
  EXPECT_EQ(L"v", Text(links[1].url));

  // A 65th attribute fails the tag, which is then text; the links around it still count.
  links.clear();
  html = tagWith(65) + L"<a href=z>after</a>";
  EXPECT_EQ(0, ExtractHtmlLinks(html.c_str(), static_cast<int>(html.size()), links));
  ASSERT_EQ(2u, links.size());
  EXPECT_EQ(L"u", Text(links[0].url));
  EXPECT_EQ(L"z", Text(links[1].url));
}

TEST(HtmlLinksTest, ParseHtmlTagReportsNamesAndPositions) {
  struct Row {
    const wchar_t* html;  // the "<" is at 0; parsing starts at 1
    const wchar_t* name;
    int position;  // where the position is left
  };
  const Row rows[] = {
      {L"<A href=x>rest", L"A", 10},
      {L"</Div >rest", L"/Div", 7},
      {L"<!-- c -->rest", L"", 10},
      {L"<!doctype html>rest", L"", 15},
      {L"<script>if (a<b) x();</script>", L"script", 21},
      {L"< p>", L"", 1},  // no tag: left alone
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(r.html)));
    HtmlScanState s;
    s.text = r.html;
    s.position = 1;
    s.length = static_cast<int>(std::wstring(r.html).size());
    std::vector<HtmlLink> links;
    base::RefStringW name;
    HtmlTagAttributes tag;
    EXPECT_EQ(0, ParseHtmlTag(s, links, name, tag));
    EXPECT_EQ(std::wstring(r.name), Text(name));
    EXPECT_EQ(r.position, s.position);
  }
}

// The block searches of the scans against a unit-by-unit loop: the character (or a control
// character) at every place of the first blocks and behind them, a start inside a block, a
// limit before the end, and units that differ from it only in their high byte.
TEST(WideCharSearchTest, FindsTheFirstUnitLikeAUnitLoop) {
  struct Row {
    const char* what;
    int size;
    int from;
    int limit;  // -1: the size
    wchar_t filler;
  };
  const Row rows[] = {
      {"short text", 5, 0, -1, L'a'},
      {"three blocks and a tail", 29, 0, -1, L'a'},
      {"from inside the first block", 29, 3, -1, L'a'},
      {"limit inside a block", 29, 0, 13, L'a'},
      {"units with the same low byte", 29, 0, -1, static_cast<wchar_t>(0x013C)},
      {"units with the low byte of a space", 29, 0, -1, static_cast<wchar_t>(0x0120)},
      {"units with a zero low byte", 29, 0, -1, static_cast<wchar_t>(0x0100)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const int limit = row.limit < 0 ? row.size : row.limit;
    for (int at = -1; at < row.size; ++at) {
      std::wstring text(static_cast<size_t>(row.size), row.filler);
      if (at >= 0) text[static_cast<size_t>(at)] = L'<';
      if (at + 2 < row.size) text[static_cast<size_t>(at + 2)] = L'<';  // a later one
      int expected = row.from;
      while (expected < limit && text[static_cast<size_t>(expected)] != L'<') ++expected;
      EXPECT_EQ(expected, FindWideChar(text.data(), row.from, limit, L'<')) << "at " << at;
      // With a control character in place of the "<", and the space behind it.
      std::wstring controls = text;
      if (at >= 0) controls[static_cast<size_t>(at)] = static_cast<wchar_t>(at % 2 ? 0x1F : 0x01);
      if (at + 1 < row.size) controls[static_cast<size_t>(at + 1)] = L' ';
      int control = row.from;
      while (control < limit && controls[static_cast<size_t>(control)] != L'<' &&
             controls[static_cast<size_t>(control)] > L' ') {
        ++control;
      }
      EXPECT_EQ(control, FindWideCharOrControl(controls.data(), row.from, limit, L'<'))
          << "control at " << at;
    }
  }
}

}  // namespace mail
