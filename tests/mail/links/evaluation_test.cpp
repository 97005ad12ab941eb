/*
 * Runs small pieces of HTML through EvaluateHtmlLinks into a fresh LinkCollection and compares the
 * links found with expected ones. The collection groups links by domain, so they are read back
 * domain by domain and sorted by index into the order they were first added. The first tables
 * compare target, text and the flags given by the evaluation; the later ones add the domain and
 * every flag. The last tests cover the limits: bases that are too long, and the total amount of
 * text stored.
 */
#include "mail/links/link_collection.h"
#include "mail/links/link_evaluation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/mail/links/collected_links.h"

namespace mail {

namespace {

// No length is passed, so the text is read up to its terminating zero; Lead below passes the
// length.
std::vector<CollectedLink> Evaluate(const std::wstring& html) {
  LinkCollection links;
  EvaluateHtmlLinks(links, html.c_str());
  return CollectLinks(links);
}

// The two values share the anchor bit 0x80 and differ in where the text came from: 0x01 for the
// anchor's own text, 0x02 for an image's.
constexpr LinkFlags kText = kLinkOwnText | kLinkAnchor;     // 0x81
constexpr LinkFlags kImage = kLinkImageText | kLinkAnchor;  // 0x82

struct Case {
  const char* what;
  std::wstring html;
  // In the order the links are first added; a different order fails the comparison.
  std::vector<CollectedLink> links;
};

// Relative targets are the base, a slash and the URL: with no base "page.html" becomes
// "/page.html", and a base ending in a slash gives two slashes. In-page references such as "#top"
// are not joined. Percent escapes go before entities, so "%26amp;" becomes "&amp;" and then "&".
// The table is built on the first call and kept, so the returned reference stays valid.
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
    // Names the row in a failure message, as the comparison itself prints nothing but the links.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.links, Evaluate(c.html));
  }
}

TEST(EvaluationTest, PercentAtTheEndOfATarget) {
  // The first target has no digit after the percent sign and the second has one, so a decoder that
  // expects two would read past the end of the target.
  for (const wchar_t* html : {L"<a href=\"http://a.example/%\">t</a>", L"<a href=\"http://a.example/%4\">t</a>"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(html)));
    const std::vector<CollectedLink> links = Evaluate(html);
    ASSERT_EQ(1u, links.size());
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(0u, links[0].target.rfind(L"http://a.example/", 0));
    // What becomes of the incomplete escape is left open; the bound, taken from the longer input,
    // just rules out that extra characters were picked up.
    EXPECT_LE(links[0].target.size(), std::wstring(L"http://a.example/%4").size());
  }
}

TEST(EvaluationTest, ReadsOnlyTheGivenLength) {
  const std::wstring html = L"<a href=\"http://a.example/\">a</a><a href=\"http://b.example/\">b</a>";
  LinkCollection links;
  // The search starts at 1 to skip the first anchor and finds the second at 33, so the length ends
  // exactly behind the first link.
  EvaluateHtmlLinks(links, html.c_str(), static_cast<int>(html.find(L"<a", 1)));
  const std::vector<CollectedLink> expected = {{L"http://a.example/", L"a", kText}};
  EXPECT_EQ(expected, CollectLinks(links));
  // A null text adds nothing and does not empty the collection: the link from the call before is
  // still counted.
  EvaluateHtmlLinks(links, nullptr);
  EXPECT_EQ(1, links.GetLinkCount());
}

}  // namespace mail

namespace mail {

namespace {

// A link with where it leads and every flag.
struct Destination {
  std::wstring target;
  std::wstring text;
  // Empty when no host was found.
  std::wstring domain;
  // Beyond the bits of kText, the tables below use 0x04 for an address taken from javascript, 0x10
  // for a host that is an IP address, 0x20 for text naming another domain, 0x100 for a port and
  // 0x200 for no domain. So 0x181 is a text anchor with a port.
  LinkFlags flags;
};

bool operator==(const Destination& a, const Destination& b) {
  return a.target == b.target && a.text == b.text && a.domain == b.domain && a.flags == b.flags;
}

// Lets a failed comparison print readable links. The hex setting stays on a stream until it is
// changed, so it is set back to decimal for what is printed next.
std::ostream& operator<<(std::ostream& os, const Destination& d) {
  return os << "{" << testing::PrintToString(d.target) << ", " << testing::PrintToString(d.text)
            << ", " << testing::PrintToString(d.domain) << ", 0x" << std::hex << d.flags
            << std::dec << "}";
}

std::vector<Destination> Destinations(LinkCollection& links) {
  std::vector<std::pair<int, Destination>> indexed;
  // The collection itself keeps the position of this walk, so a second walk must not be started
  // inside the loop.
  for (LinkDomain* d = links.FirstDomain(); d; d = links.NextDomain()) {
    for (int i = 0; i < d->GetLinkCount(); ++i) {
      const LinkEntry* e = d->GetLink(i);
      indexed.push_back({e->GetIndex(), Destination{e->GetTarget(), e->GetText(), d->GetDomain(),
                                                    e->GetFlags()}});
    }
  }
  // Compares the index alone; comparing whole pairs would need an ordering for Destination, which
  // has none.
  std::sort(indexed.begin(), indexed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Destination> result;
  for (auto& p : indexed) result.push_back(p.second);
  return result;
}

std::vector<Destination> Lead(const std::wstring& html) {
  LinkCollection links;
  EvaluateHtmlLinks(links, html.c_str(), static_cast<int>(html.size()));
  return Destinations(links);
}

struct DestinationCase {
  const char* what;
  std::wstring html;
  std::vector<Destination> links;
};

}  // namespace

TEST(EvaluationTest, HostsAreFoundOnTheTargetAsWritten) {
  const DestinationCase cases[] = {
      {"an escaped slash before @ leads behind the @",
       L"<a href=\"http://bank.example%2f@evil.example/\">t</a>",
       {{L"http://bank.example/@evil.example/", L"t", L"evil.example", 0x81}}},
      {"an escaped scheme has no host", L"<a href=\"http%3A//evil.example/\">t</a>",
       {{L"http://evil.example/", L"t", L"", 0x281}}},
      {"the host's own escapes are decoded", L"<a href=\"http://evil%2Eexample/a%20b\">t</a>",
       {{L"http://evil.example/a b", L"t", L"evil.example", 0x81}}},
      {"entities are decoded before the host is found",
       L"<a href=\"http://bank.example&#64;evil.example/\">t</a>",
       {{L"http://bank.example@evil.example/", L"t", L"evil.example", 0x81}}},
      {"relative links take the undecoded base's host",
       L"<base href=\"http://bank.example%2f@evil.example/\"><a href=\"login\">t</a>",
       {{L"http://bank.example/@evil.example//login", L"t", L"evil.example", 0x81}}},
      {"a base without a host gives its links no host",
       L"<base href=\"http:///\"><a href=\"evil.example/x\">t</a>",
       {{L"http:////evil.example/x", L"t", L"", 0x281}}},
      {"a base's port marks its relative links",
       L"<base href=\"http://bank.example:8000/\"><a href=x>t</a>",
       {{L"http://bank.example:8000//x", L"t", L"bank.example", 0x181}}},
      {"javascript addresses are taken from the decoded target",
       L"<a href=\"javascript:open('http://evil%2Eexample/')\">t</a>",
       {{L"http://evil.example/", L"t", L"evil.example", 0x84}}},
      {"link text behind U+00A0 and a form feed names another domain",
       L"<a href=\"http://evil.example/\">&#160;&#12;www.bank.example</a>",
       {{L"http://evil.example/", L"\u00a0\fwww.bank.example", L"evil.example", 0xA1}}},
      {"a host that a browser reads as an address is marked",
       L"<a href=\"http://0XC0A80106/\">t</a><a href=\"http://010.1.1.1/\">u</a>",
       {{L"http://0XC0A80106/", L"t", L"192.168.1.6", 0x91},
        {L"http://010.1.1.1/", L"u", L"8.1.1.1", 0x91}}},
  };
  for (const DestinationCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.links, Lead(c.html));
  }
}

#if defined(_WIN32)
TEST(EvaluationTest, LookAlikeHostsWrittenWithReferencesTakeTheirAsciiForm) {
  const std::vector<Destination> expected = {
      {L"http://p\u0430ypal.example/", L"PayPal", L"xn--pypal-4ve.example", 0x81},
      {L"http://\uff11\uff19\uff12\u3002\uff10\u3002\uff12\u3002\uff11\uff10/", L"x",
       L"192.0.2.10", 0x91}};
  EXPECT_EQ(expected,
            Lead(L"<a href=\"http://p&#1072;ypal.example/\">PayPal</a>"
                 L"<a href=\"http://&#xff11;&#xff19;&#xff12;&#x3002;&#xff10;&#x3002;&#xff12;"
                 L"&#x3002;&#xff11;&#xff10;/\">x</a>"));
}
#endif

TEST(EvaluationTest, LongBasesAreCut) {
  const std::wstring path(5000, L'p');
  // Scheme and authority stay whole; the path is cut so that the base has 2083 units.
  std::vector<Destination> links =
      Lead(L"<base href=\"http://bank.example/" + path + L"\"><a href=x>t</a>");
  ASSERT_EQ(1u, links.size());
  EXPECT_EQ(L"http://bank.example/" + path.substr(0, 2083 - 20) + L"/x", links[0].target);
  EXPECT_EQ(L"bank.example", links[0].domain);

  // User information that makes the authority too long is dropped.
  const std::wstring user(3000, L'u');
  links = Lead(L"<base href=\"http://" + user + L"@bank.example:8000/" + path +
               L"\"><a href=x>t</a>");
  ASSERT_EQ(1u, links.size());
  // Without the user information the start has 25 units, port included, so 2058 units of path
  // remain.
  EXPECT_EQ(L"http://bank.example:8000/" + path.substr(0, 2083 - 25) + L"/x", links[0].target);
  // The port survives the cut and still marks the link: 0x100 on top of 0x81.
  EXPECT_EQ(0x181u, links[0].flags);

  // A host too long for any resolver: relative links are resolved as if there were no base,
  // also in place of an earlier one.
  const std::wstring host(3000, L'h');
  // The unusable second base also cancels the first; a link that kept good.example would be shown
  // as leading to a place the mail no longer names.
  links = Lead(L"<base href=\"http://good.example/\"><base href=\"http://" + host +
               L".example/\"><a href=x>t</a>");
  ASSERT_EQ(1u, links.size());
  EXPECT_EQ(L"/x", links[0].target);
  EXPECT_EQ(L"", links[0].domain);
}

TEST(EvaluationTest, StoredTextStaysWithinItsBudget) {
  // 3,000 distinct relative links behind a base of 2,083 units would store 6 million units
  // in full; the budget is 8 times the text plus 65,536.
  const std::wstring base = L"http://bank.example%2f@evil.example/" + std::wstring(2100, L'p');
  std::wstring html = L"<base href=\"" + base + L"\">";
  for (int i = 0; i < 3000; ++i) html += L"<a href=l" + std::to_wstring(i) + L">t</a>";
  html += L"<a href=l0>t</a>";  // a repeat of the first, full form
  LinkCollection links;
  EvaluateHtmlLinks(links, html.c_str(), static_cast<int>(html.size()));
  // The HTML has 58,056 units, which makes the budget 529,984. A whole target takes about 2,087,
  // so some 250 of the 3,000 links fit before shorter forms are needed.
  const size_t budget = 8 * html.size() + 65536;
  // Past the budget only the shortest forms are stored, each a piece of the mail's text.
  EXPECT_LE(links.GetStoredUnits(), budget + html.size());
  // There are 3,001 anchors, but the repeated l0 is counted on its existing entry.
  EXPECT_EQ(3000, links.GetLinkCount());
  LinkDomain* evil = links.FindDomain(L"evil.example");
  ASSERT_NE(nullptr, evil);
  EXPECT_EQ(3000, evil->GetLinkCount());
  // The first links are whole, the first one counted twice; later ones keep the base's
  // scheme and authority as decoded, then only "/" and the URL.
  EXPECT_EQ(2, evil->GetLink(0)->GetCount());
  // The limit counts decoded units: %2f is one slash, so the start has 34 units and not the 36
  // written, leaving 2049 for the path.
  EXPECT_EQ(L"http://bank.example/@evil.example/" + std::wstring(2083 - 34, L'p') + L"/l0",
            evil->GetLink(0)->GetTarget());
  // Each shorter form has to turn up at least once; at which link the change happens is not fixed.
  bool shortened = false;
  bool shortest = false;
  for (int i = 0; i < evil->GetLinkCount(); ++i) {
    const std::wstring target = evil->GetLink(i)->GetTarget();
    // The decoded authority breaks off at the slash that came from %2f, so this form names
    // bank.example although the entry belongs to evil.example. The number in the target equals i
    // because the links of a domain stay in the order they were added.
    if (target == L"http://bank.example/l" + std::to_wstring(i)) shortened = true;
    if (target == L"/l" + std::to_wstring(i)) shortest = true;
    // Even the shortest form, which has no host in its text, keeps the domain found from the base.
    EXPECT_EQ(0u, evil->GetLink(i)->GetFlags() & kLinkNoDomain);
  }
  EXPECT_TRUE(shortened);
  EXPECT_TRUE(shortest);
}

}  // namespace mail
