/*
 * Turns raw fuzzer bytes into wide text and cross-checks a link collection by walking it in
 * several ways. One UTF-8 decoder serves both WideFromBytes, which lets surrogates through and
 * keeps bad bytes, and the JSON reader, which refuses both. A failed check ends in Fail, which
 * aborts, so the code behind a check may rely on its condition. CheckLinkCollection moves the
 * cursors inside the collection it is given, so it must not run in the middle of a caller's own
 * walk.
 */
#include "tests/fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "mail/links/link_collection.h"

namespace fuzz {

void Fail(const char* file, int line, const char* condition, const char* detail) {
  std::fprintf(stderr, "fuzz: invariant broken at %s:%d: %s %s\n", file, line, condition, detail);
  std::abort();
}

namespace {

void AppendUnit(std::wstring& out, uint32_t code) {
  // U+1F600 leaves 0xF600 after the subtraction, so its top ten bits give 0xD83D and its low ten
  // bits 0xDE00. Lone surrogates lie below 0x10000 and pass through as they are.
  if (code >= 0x10000) {
    code -= 0x10000;
    out.push_back(static_cast<wchar_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<wchar_t>(0xDC00 + (code & 0x3FF)));
  } else {
    out.push_back(static_cast<wchar_t>(code));
  }
}

}  // namespace

size_t DecodeUtf8(const uint8_t* data, size_t size, bool surrogates, uint32_t* code) {
  if (size == 0) return 0;
  const uint8_t lead = data[0];
  if (lead < 0x80) {
    *code = lead;
    return 1;
  }
  size_t length;
  uint32_t value;
  uint32_t least;
  // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 only values beyond
  // U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (length > size) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((data[i] & 0xC0) != 0x80) return 0;
    value = (value << 6) | (data[i] & 0x3F);
  }
  // E0 80 AF decodes to 0x2F, below the 0x800 a three-byte form must reach; F4 90 80 80 gives
  // 0x110000, above the last code point.
  if (value < least || value > 0x10FFFF) return 0;
  if (!surrogates && value >= 0xD800 && value <= 0xDFFF) return 0;
  *code = value;
  return length;
}

std::wstring WideFromBytes(const uint8_t* data, size_t size) {
  std::wstring out;
  out.reserve(size);
  for (size_t i = 0; i < size;) {
    uint32_t code;
    size_t length = DecodeUtf8(data + i, size - i, true, &code);
    // Only one byte is used up, so decoding resumes at the next: E2 82 41 gives U+00E2, U+0082 and
    // 'A'.
    if (length == 0) {
      code = data[i];
      length = 1;
    }
    AppendUnit(out, code);
    i += length;
  }
  return out;
}

void CheckLinkCollection(mail::LinkCollection& links) {
  const int32_t linkCount = links.GetLinkCount();
  FUZZ_CHECK(linkCount >= 0);
  std::vector<bool> seen(static_cast<size_t>(linkCount), false);
  int32_t domains = 0;
  int32_t entries = 0;
  int32_t marked = 0;
  bool emptyDomainSeen = false;
  // The collection holds the position of this walk, so the lookup and the link walks in the body
  // must leave it alone.
  for (mail::LinkDomain* domain = links.FirstDomain(); domain; domain = links.NextDomain()) {
    ++domains;
    const std::wstring_view host = domain->GetHost();
    const std::wstring_view name = domain->GetDomain();
    if (domain->HasDomain()) {
      FUZZ_CHECK_MSG(IsDomainOfHost(host, name), "the domain must end its host behind a full stop");
      for (wchar_t c : host) FUZZ_CHECK_MSG(c < L'A' || c > L'Z', "hosts are in lower case");
      FUZZ_CHECK(links.FindDomain(domain->GetDomain()) == domain);
    } else {
      FUZZ_CHECK_MSG(!emptyDomainSeen, "one record gathers the links without a domain");
      emptyDomainSeen = true;
      FUZZ_CHECK(name.empty());
    }
    int32_t ofDomain = 0;
    const mail::LinkEntry* entry = nullptr;
    for (bool more = domain->FirstLink(&entry); more && entry; more = domain->NextLink(&entry)) {
      ++ofDomain;
      FUZZ_CHECK(entry->GetTarget() != nullptr);
      FUZZ_CHECK(entry->GetCount() >= 1);
      const int32_t index = entry->GetIndex();
      FUZZ_CHECK_MSG(index >= 0 && index < linkCount, "link index out of range");
      FUZZ_CHECK_MSG(!seen[static_cast<size_t>(index)], "link index given twice");
      seen[static_cast<size_t>(index)] = true;
      if (entry->IsMarked()) ++marked;
    }
    FUZZ_CHECK(ofDomain == domain->GetLinkCount());
    entries += ofDomain;

    // The collection's own link cursor walks the same entries in the same order.
    int32_t i = 0;
    for (bool more = links.FirstLinkOfDomain(domain, &entry); more;
         more = links.NextLinkOfDomain(domain, &entry)) {
      FUZZ_CHECK_MSG(i < ofDomain && entry == domain->GetLink(i), "link cursor of the collection");
      ++i;
    }
    FUZZ_CHECK(i == ofDomain && entry == nullptr);
  }
  FUZZ_CHECK_MSG(domains == links.GetDomainCount(), "domain count");
  // Indexes are distinct and in range by now, so equal counts mean none is unused: three links
  // carry exactly 0, 1 and 2.
  FUZZ_CHECK_MSG(entries == linkCount, "link count");
  FUZZ_CHECK_MSG(marked == links.GetMarkedCount(), "marked count");

  // The (domain, host) walk gives one pair per record, in the records' order.
  const wchar_t* domainText = nullptr;
  const wchar_t* hostText = nullptr;
  // Two walks advance side by side here, which works only if the collection keeps a separate
  // position for each.
  mail::LinkDomain* record = links.FirstDomain();
  for (bool more = links.FirstDomainAndHost(&domainText, &hostText); more;
       more = links.NextDomainAndHost(&domainText, &hostText)) {
    FUZZ_CHECK_MSG(record && domainText == record->GetDomain() && hostText == record->GetHost(),
                   "domain and host pairs");
    record = links.NextDomain();
  }
  FUZZ_CHECK(record == nullptr && domainText == nullptr && hostText == nullptr);
}

}  // namespace fuzz
