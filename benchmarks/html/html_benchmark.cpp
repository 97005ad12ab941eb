// Times the HTML and plain-text link scanners on input built to be slow: each case runs at a
// size n and 2n, and a ratio near 2 shows linear cost (a quadratic loop shows 4).

#include "mail/links/html_links.h"
#include "mail/links/link_collection.h"
#include "mail/links/link_evaluation.h"
#include "mail/links/plain_text_scan.h"
#include "mail/links/plain_text_urls.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using mail::EvaluateHtmlLinks;
using mail::ExtractHtmlLinks;
using mail::FindPlainTextUrls;
using mail::HtmlLink;
using mail::LinkCollection;
using mail::ScanPlainText;

namespace {

// Appends whole pieces until at least totalChars are there, so the result can run over by up to
// one piece less a character: Repeat(L"<!--", 10) gives 12. The reserve covers that overrun and
// spares regrowth. The piece must not be empty, or the loop would not end while totalChars is
// above 0.
std::wstring Repeat(const std::wstring& piece, size_t totalChars) {
  std::wstring s;
  s.reserve(totalChars + piece.size());
  while (s.size() < totalChars) s += piece;
  return s;
}

// Takes a single sample on the monotonic clock: a change of the system time cannot distort it, but
// other load on the machine can.
double Milliseconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::milli>(end - start).count();
}

// One row of the table. main calls build outside the timing and run inside it, so run should hold
// only the work to be measured.
struct Case {
  const char* name;
  std::function<std::wstring(size_t)> build;  // input of about this many characters
  std::function<size_t(const std::wstring&)> run;  // returns what it found
};

// The link count goes out through records; the return value is the extractor's own result, which
// ExtractOnly ignores.
int Extract(const std::wstring& html, size_t* records) {
  std::vector<HtmlLink> links;
  const int result = ExtractHtmlLinks(html.c_str(), static_cast<int>(html.size()), links);
  *records = links.size();
  return result;
}

// The collection is destroyed before control returns to the timer, so its teardown counts in the
// measured time.
size_t Evaluate(const std::wstring& html) {
  LinkCollection links;
  EvaluateHtmlLinks(links, html.c_str(), static_cast<int>(html.size()));
  return static_cast<size_t>(links.GetLinkCount());
}

// The stored link text of the last evaluation and its budget, for the memory columns.
size_t g_storedUnits = 0;
// EvaluateWithBudget alone fills the two; main clears them before the 2n run, so cases that use
// another function print 0.
size_t g_budgetUnits = 0;

size_t EvaluateWithBudget(const std::wstring& html) {
  LinkCollection links;
  EvaluateHtmlLinks(links, html.c_str(), static_cast<int>(html.size()));
  g_storedUnits = links.GetStoredUnits();
  // Eight units for each input character plus a fixed 65,536: 2,097,152 characters give
  // 16,842,752. The figure is printed beside the stored units, not compared with them here.
  g_budgetUnits = 8 * html.size() + 65536;
  return static_cast<size_t>(links.GetLinkCount());
}

// A base reference of half the input and relative links filling the other half.
std::wstring LongBase(size_t n, bool distinct) {
  // The base alone takes over n / 2 characters. Work proportional to its length, repeated for each
  // link after it, would grow with the square of n and push the ratio towards 4.
  std::wstring html = L"<base href=\"http://bank.example%2f@evil.example/" +
                      std::wstring(n / 2, L'p') + L"\">";
  // Distinct links read l0, l1, l2 and so on; otherwise each is a plain l, 15 characters with its
  // tags, which makes about 34,950 links at n = 1,048,576.
  for (size_t i = 0; html.size() < n; ++i)
    html += L"<a href=l" + (distinct ? std::to_wstring(i) : std::wstring()) + L">t</a>";
  return html;
}

size_t ExtractOnly(const std::wstring& html) {
  size_t records = 0;
  Extract(html, &records);
  return records;
}

std::wstring PlainUrls(size_t count) {
  std::wstring text;
  for (size_t i = 0; i < count; ++i)
    text += L"see http://host" + std::to_wstring(i) + L".example/page?id=" + std::to_wstring(i) + L". ";
  return text;
}

}  // namespace

int main() {
  const size_t kMegabyte = 1u << 20;  // characters
  // Keep "100,000" in a name only where build takes a number of URLs: the loop below chooses the
  // size by searching the name for it.
  const std::vector<Case> cases = {
      {"unclosed tags inside one anchor (extract)",
       [](size_t n) { return L"<a href=\"http://a.example/\">" + Repeat(L"x<b>y<i>", n); },
       ExtractOnly},
      {"unclosed tags inside one anchor (evaluate)",
       [](size_t n) { return L"<a href=\"http://a.example/\">" + Repeat(L"x<b>y<i>", n); },
       Evaluate},
      {"anchor text closed at the end (evaluate)",
       [](size_t n) { return L"<a href=\"http://a.example/\">" + Repeat(L"w&amp; \r\n<b>", n) + L"</a>"; },
       Evaluate},
      {"many anchors, each left open (evaluate)",
       [](size_t n) { return Repeat(L"<a href=http://a.example/>t", n); }, Evaluate},
      {"repeated comments", [](size_t n) { return Repeat(L"<!-- <!-- -- > -->", n); }, ExtractOnly},
      {"nested comment openers, one end", [](size_t n) { return Repeat(L"<!--", n) + L"-->"; },
       ExtractOnly},
      {"comment openers without an end", [](size_t n) { return Repeat(L"<!--", n); }, ExtractOnly},
      {"script openers, one end tag", [](size_t n) { return Repeat(L"<script></scrip", n) + L"</script>"; },
       ExtractOnly},
      {"tags without > inside an anchor",
       [](size_t n) { return L"<a href=\"http://a.example/\">" + Repeat(L"x <b ", n); }, Evaluate},
      {"stray < as text", [](size_t n) { return Repeat(L"a < b <3 ", n); }, ExtractOnly},
      {"entities without ; (evaluate)",
       [](size_t n) { return L"<a href=\"http://a.example/\">" + Repeat(L"&&&&&&&&&x", n) + L"</a>"; },
       Evaluate},
      {"long base, distinct relative links (evaluate)",
       [](size_t n) { return LongBase(n, true); }, EvaluateWithBudget},
      {"long base, one repeated relative link (evaluate)",
       [](size_t n) { return LongBase(n, false); }, EvaluateWithBudget},
      {"failing '<a/b=' then a link (evaluate)",
       [](size_t n) { return Repeat(L"<a/b=", n) + L" <a href=http://a.example/>t</a>"; },
       EvaluateWithBudget},
      {"failing '<p =x>' then a link (evaluate)",
       [](size_t n) { return Repeat(L"<p =x>", n) + L"<a href=http://a.example/>t</a>"; },
       EvaluateWithBudget},
      {"65 attributes of '<a b ' each (evaluate)",
       [](size_t n) { return Repeat(L"<a b ", n) + L"><a href=http://a.example/>t</a>"; },
       EvaluateWithBudget},
      {"unclosed quote with tags inside (evaluate)",
       [](size_t n) { return L"<a title='" + Repeat(L"<a href=x y=", n); }, EvaluateWithBudget},
      {"names running to the end (evaluate)",
       [](size_t n) { return Repeat(L"<a<a", n); }, EvaluateWithBudget},
      {"script openers without an end (evaluate)",
       [](size_t n) { return Repeat(L"<script>", n) + L"<a href=http://a.example/>t</a>"; },
       EvaluateWithBudget},
      {"plain-text URLs: 100,000 into the collection", [](size_t n) { return PlainUrls(n); },
       [](const std::wstring& text) {
         // The time includes filling and destroying the collection; the next case works on the
         // same text without one.
         LinkCollection links;
         ScanPlainText(links, text.c_str(), static_cast<int>(text.size()));
         return static_cast<size_t>(links.GetLinkCount());
       }},
      {"plain-text URLs: 100,000 found",
       [](size_t n) { return PlainUrls(n); },
       [](const std::wstring& text) {
         return FindPlainTextUrls(text.c_str(), static_cast<int>(text.size())).size();
       }},
      {"plain text: one URL of 1 MB", [](size_t n) { return L"http://" + Repeat(L"a.", n) + L"!!!"; },
       [](const std::wstring& text) {
         return FindPlainTextUrls(text.c_str(), static_cast<int>(text.size())).size();
       }},
      {"plain text: 'h' and 'www' without URLs", [](size_t n) { return Repeat(L" http www.", n); },
       [](const std::wstring& text) {
         return FindPlainTextUrls(text.c_str(), static_cast<int>(text.size())).size();
       }},
  };

  // The column widths repeat those of the row format below, so change both together.
  std::printf("%-48s %10s %10s %10s %10s %7s %12s %12s\n", "case", "chars", "found", "ms(n)",
              "ms(2n)", "ratio", "stored(2n)", "budget(2n)");
  for (const Case& c : cases) {
    const bool urls = std::string(c.name).find("100,000") != std::string::npos;
    const size_t n = urls ? 100000 : kMegabyte;
    // Both inputs are complete before the first timing, so building them is not measured.
    const std::wstring small = c.build(n);
    const std::wstring large = c.build(2 * n);
    size_t found = 0;
    const double t1 = Milliseconds([&] { found = c.run(small); });
    // Drops the figures of the run at n, so the last two columns belong to 2n, or stay 0.
    g_storedUnits = g_budgetUnits = 0;
    const double t2 = Milliseconds([&] { c.run(large); });
    // Chars and found describe the input of size n. A first time of 0.05 ms or less is too short
    // to divide by, so its ratio prints as 0.00; 12.0 ms and then 24.6 ms print 2.05.
    std::printf("%-48s %10zu %10zu %10.1f %10.1f %7.2f %12zu %12zu\n", c.name, small.size(), found,
                t1, t2, t1 > 0.05 ? t2 / t1 : 0.0, g_storedUnits, g_budgetUnits);
  }
  return 0;
}
