/*
 * Keeps the suffixes in a hash set behind one static pointer, which filling, clearing and lookup
 * share; null means unfilled.
 */
#include "mail/links/domain_table.h"

#include <memory>
#include <string>
#include <unordered_set>

namespace mail {

namespace {

std::unique_ptr<std::unordered_set<std::string>>& SuffixSet() {
  static std::unique_ptr<std::unordered_set<std::string>> set;
  return set;
}

}  // namespace

void FillSecondLevelDomainSet() {
  FillSecondLevelDomainSet(kSecondLevelDomains, kSecondLevelDomainCount);
}

void FillSecondLevelDomainSet(const char* const* entries, size_t count) {
  auto& set = SuffixSet();
  if (set) return;
  auto filled = std::make_unique<std::unordered_set<std::string>>();
  filled->reserve(count);
  // Duplicate entries collapse, so the set's size can be below count.
  for (size_t i = 0; i < count; ++i) filled->insert(entries[i]);
  // Stored only once complete: an exception while inserting leaves the set unfilled, and a later
  // fill can try again.
  set = std::move(filled);
}

void ClearSecondLevelDomainSet() { SuffixSet().reset(); }

bool IsSecondLevelDomainSetFilled() { return SuffixSet() != nullptr; }

size_t SecondLevelDomainSetSize() { return SuffixSet() ? SuffixSet()->size() : 0; }

bool IsSecondLevelDomain(std::wstring_view suffix) {
  const auto& set = SuffixSet();
  if (!set) return false;
  // Every suffix of the table is ASCII: a label with any other character is in none.
  std::string narrow;
  narrow.reserve(suffix.size());
  for (wchar_t c : suffix) {
    // Without this test the cast below could turn U+0163 into 0x63, "c", and match a suffix
    // wrongly.
    if (c == 0 || static_cast<unsigned>(c) >= 0x80) return false;
    narrow.push_back(static_cast<char>(c));
  }
  return set->count(narrow) != 0;
}

}  // namespace mail
