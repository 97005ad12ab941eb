// The links of a LinkCollection in the order they were first added, for comparing with a
// table of expected links. Only the flags that the caller of AddLink gave are kept: the ones
// the collection adds from the target are its own concern.
#pragma once

#include "mail/links/link_collection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace mail {

struct CollectedLink {
  std::wstring target;
  std::wstring text;
  LinkFlags flags;
};

inline bool operator==(const CollectedLink& a, const CollectedLink& b) {
  return a.target == b.target && a.text == b.text && a.flags == b.flags;
}

inline std::ostream& operator<<(std::ostream& os, const CollectedLink& l) {
  return os << "{" << testing::PrintToString(l.target) << ", " << testing::PrintToString(l.text)
            << ", 0x" << std::hex << l.flags << std::dec << "}";
}

constexpr LinkFlags kGivenFlags = kLinkOwnText | kLinkImageText | kLinkFromJavascript | kLinkForm |
                                  kLinkArea | kLinkAnchor | kLinkInPage | kLinkUsemapImage |
                                  kLinkFormInAnchor;

inline std::vector<CollectedLink> CollectLinks(LinkCollection& links) {
  std::vector<std::pair<int, CollectedLink>> indexed;
  for (LinkDomain* d = links.FirstDomain(); d; d = links.NextDomain()) {
    for (int i = 0; i < d->GetLinkCount(); ++i) {
      const LinkEntry* e = d->GetLink(i);
      indexed.push_back({e->GetIndex(), CollectedLink{e->GetTarget(),
                                                      e->GetText() ? e->GetText() : L"(null)",
                                                      e->GetFlags() & kGivenFlags}});
    }
  }
  std::sort(indexed.begin(), indexed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<CollectedLink> result;
  for (auto& p : indexed) result.push_back(p.second);
  return result;
}

}  // namespace mail
