#include "mail/links/link_domain.h"

#include <utility>

namespace mail {

LinkEntry::LinkEntry(const wchar_t* target, const wchar_t* text, LinkFlags flags, int32_t index)
    : target_(target), has_text_(text != nullptr), flags_(flags), index_(index) {
  if (text) text_ = text;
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
    return false;
  }
  *entry = entries_[cursor_++].get();
  return true;
}

}  // namespace mail
