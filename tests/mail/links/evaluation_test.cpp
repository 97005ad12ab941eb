#include "mail/links/link_collection.h"
#include "mail/links/link_evaluation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/mail/links/collected_links.h"

namespace mail {

namespace {

std::vector<CollectedLink> Evaluate(const std::wstring& html) {
  LinkCollection links;
  EvaluateHtmlLinks(links, html.c_str());
  return CollectLinks(links);
}

constexpr LinkFlags kText = kLinkOwnText | kLinkAnchor;     // 0x81
constexpr LinkFlags kImage = kLinkImageText | kLinkAnchor;  // 0x82

struct Case {
  const char* what;
  std::wstring html;
  std::vector<CollectedLink> links;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"anchor with text", L"<a href=\"http://a.example/\">Click</a>",
       {{L"http://a.example/", L"Click", kText}}},
      {"https in capitals", L"<A HREF=HTTPS://a.example/>x</A>", {{L"HTTPS://a.example/", L"x", kText}}},
      {"mailto is no link", L"<a href=\"MailTo:x@a.example\">mail</a><a href=mailtox>y</a>", {}},
      {"other schemes are no links",
       L"<a href=\"ftp://f.example/\">f</a><a href=\"file:c:/x\">g</a><a href=\"news:x\">h</a>", {}},
      {"javascript with an apostrophe-quoted address",
       L"<a href=\"JavaScript:window.open('http://evil.example/x', 'w')\">Open</a>",
       {{L"http://evil.example/x", L"Open", kLinkAnchor | kLinkFromJavascript}}},
      {"javascript target takes no image text",
       L"<a href=\"javascript:go('http://e.example/')\"><img alt=pic></a>",
       {{L"http://e.example/", L"", kLinkAnchor | kLinkFromJavascript}}},
      {"javascript without apostrophe, capital HTTP or address",
       L"<a href='javascript:go(\"http://e.example/\")'>1</a>"
       L"<a href=\"javascript:go('HTTP://e.example/')\">2</a><a href=\"javascript:void(0)\">3</a>",
       {}},
      {"relative without base", L"<a href=\"page.html\">p</a>", {{L"/page.html", L"p", kText}}},
      {"relative after a base that ends with a slash",
       L"<base href=\"http://b.example/\"><a href=\"page.html\">p</a>",
       {{L"http://b.example//page.html", L"p", kText}}},
      {"base applies only to the links after it",
       L"<a href=x>1</a><BASE HREF=HTTPS://b.example><a href=y>2</a>"
       L"<base href=\"http://c.example\"><a href=z>3</a>",
       {{L"/x", L"1", kText}, {L"HTTPS://b.example/y", L"2", kText},
        {L"http://c.example/z", L"3", kText}}},
      {"a base of another scheme changes nothing",
       L"<base href=\"ftp://b.example/\"><a href=x>1</a>", {{L"/x", L"1", kText}}},
      {"in-page reference", L"<a href=\"#top\">Top</a>", {{L"#top", L"Top", kText | kLinkInPage}}},
      {"percent escapes decoded before entities",
       L"<a href=\"http://a.example/a%20b?x=1&amp;y=%26amp;\">t</a>",
       {{L"http://a.example/a b?x=1&y=&", L"t", kText}}},
      {"line break inside a target", L"<a href=\"http://a.example/lo\r\ngin\">t</a>",
       {{L"http://a.example/login", L"t", kText}}},
      {"text decoded and normalised",
       L"<a href=\"http://a.example/\">\r\n Gr&uuml;&szlig;e \r\n an&nbsp;&nbsp;<b>alle</b> </a>",
       {{L"http://a.example/", L"Gr\u00fc\u00dfe an alle ", kText}}},
      {"image text when the anchor has none",
       L"<a href=\"http://a.example/\"> <img src=x alt=\"Your &amp; Bank\"></a>",
       {{L"http://a.example/", L"Your & Bank", kImage}}},
      {"own text wins over the image",
       L"<a href=\"http://a.example/\"><img alt=pic>Login</a>", {{L"http://a.example/", L"Login", kText}}},
      {"image without alt or title", L"<a href=\"http://a.example/\"><img src=x></a>",
       {{L"http://a.example/", L"", kImage}}},
      {"anchor without href", L"<a name=n><img alt=pic></a>", {}},
      {"form inside an anchor",
       L"<a href=\"http://a.example/\"><form action=\"http://f.example/post\"></form>Go</a>",
       {{L"http://a.example/", L"Go", kText | kLinkFormInAnchor},
        {L"http://f.example/post", L"", kLinkForm}}},
      {"area and usemap image",
       L"<a href=\"http://a.example/\"><img usemap=\"#m\" alt=Map></a>"
       L"<map name=m><area href=\"http://z.example/\"><area href=\"\"></map>",
       {{L"http://a.example/", L"Map", kImage | kLinkUsemapImage},
        {L"http://z.example/", L"", kLinkArea}}},

      // A broken tag no longer hides the links before it; "<" before a blank is text.
      {"a trailing <", L"<a href=\"http://a.example/\">ok</a> <", {{L"http://a.example/", L"ok", kText}}},
      {"a comment without its end is text, the link behind it counts",
       L"<a href=\"http://a.example/\">ok</a><!-- <a href=\"http://b.example/\">",
       {{L"http://a.example/", L"ok", kText}, {L"http://b.example/", L"", kLinkAnchor}}},
      {"an unclosed quote after the links",
       L"<a href=\"http://a.example/\">ok</a><form action=\"http://f.example/>",
       {{L"http://a.example/", L"ok", kText}}},
      {"a < b before a link",
       L"if 1 < 2 and 3<4 <a href=\"http://a.example/\">a < b</a>",
       {{L"http://a.example/", L"a < b", kText}}},
  };
  return cases;
}

}  // namespace

TEST(EvaluationTest, TableOfCases) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.links, Evaluate(c.html));
  }
}

TEST(EvaluationTest, PercentAtTheEndOfATarget) {
  for (const wchar_t* html : {L"<a href=\"http://a.example/%\">t</a>", L"<a href=\"http://a.example/%4\">t</a>"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(html)));
    const std::vector<CollectedLink> links = Evaluate(html);
    ASSERT_EQ(1u, links.size());
    EXPECT_EQ(0u, links[0].target.rfind(L"http://a.example/", 0));
    EXPECT_LE(links[0].target.size(), std::wstring(L"http://a.example/%4").size());
  }
}

TEST(EvaluationTest, ReadsOnlyTheGivenLength) {
  const std::wstring html = L"<a href=\"http://a.example/\">a</a><a href=\"http://b.example/\">b</a>";
  LinkCollection links;
  EvaluateHtmlLinks(links, html.c_str(), static_cast<int>(html.find(L"<a", 1)));
  const std::vector<CollectedLink> expected = {{L"http://a.example/", L"a", kText}};
  EXPECT_EQ(expected, CollectLinks(links));
  EvaluateHtmlLinks(links, nullptr);
  EXPECT_EQ(1, links.GetLinkCount());
}

}  // namespace mail
