// HTML link extraction and evaluation on raw text: the bytes become the UTF-16 text of an
// HTML body, the extractor lists its elements, and the evaluation fills and marks a link
// collection from it, whose counts, domains and indexes must agree.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mail/links/domain_table.h"
#include "mail/links/html_links.h"
#include "mail/links/link_collection.h"
#include "mail/links/link_evaluation.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// The component fills the suffix table before any mail is analysed.
const bool kTableFilled = (mail::FillSecondLevelDomainSet(), true);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)kTableFilled;
  const std::wstring html = fuzz::WideFromBytes(data, size);
  const int length = static_cast<int>(html.size());

  std::vector<mail::HtmlLink> links;
  const int result = mail::ExtractHtmlLinks(html.c_str(), length, links);
  FUZZ_CHECK(result == 0 || result == -1);
  for (const mail::HtmlLink& link : links) {
    FUZZ_CHECK(link.type >= mail::LinkType::Anchor && link.type <= mail::LinkType::Base);
    FUZZ_CHECK(link.url.GetLength() >= 0 && link.url.GetLength() <= length);
    FUZZ_CHECK(link.type == mail::LinkType::Anchor || link.url.GetLength() > 0);
  }

  mail::LinkCollection collection;
  mail::EvaluateHtmlLinks(collection, html.c_str(), length);
  collection.MarkLinks();
  fuzz::CheckLinkCollection(collection);
  return 0;
}
