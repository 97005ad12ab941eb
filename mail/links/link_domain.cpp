/*
 * Fills link entries and walks a domain's entries in adding order; the position is kept in the
 * domain, so two walks of one domain disturb each other.
 */
#include "mail/links/link_domain.h"

#include <utility>

namespace mail {

void LinkEntry::Set(const LinkDomain* domain, std::wstring_view target, std::wstring_view text,
                    bool hasText, LinkFlags flags, int32_t index) {
  texts_.reserve(target.size() + 1 + text.size());
  texts_.assign(target);
  texts_.push_back(L'\0');
  texts_.append(text);
  // Skips the zero that ends GetTarget's string: for target "ab" the text starts at 3.
  text_start_ = target.size() + 1;
  has_text_ = hasText;
  flags_ = flags;
  index_ = index;
  domain_ = domain;
}

LinkDomain::LinkDomain(std::wstring host, size_t domain_start)
    : domain_start_(domain_start), host_(std::move(host)) {}

LinkDomain::~LinkDomain() = default;

void LinkDomain::SetDisplayRecord(std::unique_ptr<DomainDisplayRecord> record) {
  display_record_ = std::move(record);
}

bool LinkDomain::FirstLink(const LinkEntry** entry) {
  cursor_ = 0;
  return NextLink(entry);
}

bool LinkDomain::NextLink(const LinkEntry** entry) {
  if (cursor_ >= entries_.size()) {
    *entry = nullptr;
    // The cursor stays at the end, so repeated calls keep failing until FirstLink rewinds it.
    return false;
  }
  *entry = entries_[cursor_++];
  return true;
}

}  // namespace mail
