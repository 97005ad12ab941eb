// Collects 100,000 links spread over 10,000 domains, as a hostile mail might carry, and
// prints how long collecting and marking took per link.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "mail/links/domain_table.h"
#include "mail/links/link_collection.h"

using mail::ClearSecondLevelDomainSet;
using mail::FillSecondLevelDomainSet;
using mail::kLinkAnchor;
using mail::kLinkOwnText;
using mail::LinkCollection;

int main() {
  const int kLinks = 100000;
  const int kDomains = 10000;
  FillSecondLevelDomainSet();

  std::vector<std::wstring> targets;
  std::vector<std::wstring> texts;
  targets.reserve(kLinks);
  texts.reserve(kLinks);
  for (int i = 0; i < kLinks; ++i) {
    int domain = i % kDomains;
    const wchar_t* suffix = (domain % 3 == 0) ? L".co.uk" : L".example";
    targets.push_back(L"http://www.host" + std::to_wstring(domain) + suffix + L"/page" +
                      std::to_wstring(i / kDomains) + L"?id=" + std::to_wstring(i));
    // Every seventh text is itself a host name, and one that differs from the target's host.
    texts.push_back((i % 7 == 0) ? L"www.bank.example" : L"Click here");
  }

  const int kRounds = 5;
  double best = 0;
  int32_t links = 0;
  int32_t domains = 0;
  int32_t marked = 0;
  for (int round = 0; round < kRounds; ++round) {
    auto start = std::chrono::steady_clock::now();
    {
      // The inner block destroys the collection before the clock is read, so teardown is part of
      // the time per link.
      LinkCollection collection;
      for (int i = 0; i < kLinks; ++i) {
        collection.AddLink(targets[i].c_str(), texts[i].c_str(), kLinkOwnText | kLinkAnchor);
      }
      collection.MarkLinks();
      links = collection.GetLinkCount();
      domains = collection.GetDomainCount();
      marked = collection.GetMarkedCount();
    }
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // The shortest round is the one least disturbed by other load.
    if (round == 0 || took.count() < best) best = took.count();
  }
  std::printf("links_benchmark: %d links, %d domains, %d marked\n", links, domains, marked);
  std::printf("links_benchmark: best of %d rounds %.1f ms, %.3f us per link\n", kRounds,
              best * 1e3, best * 1e6 / kLinks);
  ClearSecondLevelDomainSet();
  // Fails the run when a link was lost or the domains were not grouped into exactly 10,000; the
  // marked count is only printed.
  return links == kLinks && domains == kDomains ? 0 : 1;
}
