#include "mail/links/link_collection.h"

#include <functional>
#include <string>
#include <utility>

#include "mail/links/host_rules.h"
#include "mail/links/ip_address.h"

namespace mail {

bool LinkCollection::EntryKey::operator==(const EntryKey& other) const {
  return domain == other.domain && has_text == other.has_text && target == other.target &&
         text == other.text;
}

size_t LinkCollection::EntryKeyHash::operator()(const EntryKey& key) const {
  size_t h = std::hash<const void*>()(key.domain);
  h = h * 31 + std::hash<std::wstring_view>()(key.target);
  h = h * 31 + std::hash<std::wstring_view>()(key.text);
  return h * 2 + (key.has_text ? 1 : 0);
}

LinkCollection::LinkCollection() = default;

// Entries and records free their own strings; a record deletes its display record.
LinkCollection::~LinkCollection() = default;

LinkDomain* LinkCollection::NewDomain(std::wstring host, size_t domain_start, bool has_domain) {
  std::unique_ptr<LinkDomain> record(new LinkDomain(std::move(host), domain_start));
  if (has_domain) {
    record->flags_ &= ~kLinkNoDomain;
  } else {
    flags_or_ |= kLinkNoDomain;
  }
  if (IpAddress::Classify(record->GetDomain()) != IpAddress::kDottedDecimal) {
    record->flags_ &= ~kLinkDottedIp;
  }
  LinkDomain* raw = record.get();
  domains_.push_back(std::move(record));
  domain_index_.emplace(raw->DomainView(), raw);
  ++domain_count_;
  return raw;
}

bool LinkCollection::AddLink(const wchar_t* target, const wchar_t* text, LinkFlags given) {
  if (!target) return false;
  return AddLink(target, text, given, SplitHostAndDomain(target));
}

bool LinkCollection::HasLink(const wchar_t* target, const wchar_t* text,
                             const HostAndDomain& where) const {
  if (!target) return false;
  auto found = domain_index_.find(where.HasDomain() ? where.Domain() : std::wstring_view());
  if (found == domain_index_.end()) return false;
  EntryKey key{found->second, target, text ? std::wstring_view(text) : std::wstring_view(),
               text != nullptr};
  return entry_index_.count(key) != 0;
}

bool LinkCollection::AddLink(const wchar_t* target, const wchar_t* text, LinkFlags given,
                             const HostAndDomain& where) {
  if (!target) return false;
  flags_or_ |= given;

  std::wstring_view domain_text = where.HasDomain() ? where.Domain() : std::wstring_view();
  LinkDomain* record;
  auto found = domain_index_.find(domain_text);
  if (found != domain_index_.end()) {
    // The record keeps the host of its first link.
    record = found->second;
  } else if (where.HasDomain()) {
    record = NewDomain(where.host, where.domain_start, true);
  } else {
    record = NewDomain(std::wstring(), 0, false);
  }

  EntryKey key{record, target, text ? std::wstring_view(text) : std::wstring_view(),
               text != nullptr};
  auto repeated = entry_index_.find(key);
  if (repeated != entry_index_.end()) {
    ++repeated->second->count_;
    return true;
  }

  LinkFlags flags = given;
  flags |= record->flags_ & kLinkDottedIp;
  if ((record->flags_ & kLinkNoDomain) && !(given & kLinkInPage)) flags |= kLinkNoDomain;
  if (LinkTextNamesOtherHost(where, text)) flags |= kLinkTextNamesOtherDomain;
  if (IsNonStandardPort(where.port)) flags |= kLinkNonStandardPort;

  std::unique_ptr<LinkEntry> entry(new LinkEntry(target, text, flags, next_link_index_++));
  LinkEntry* raw = entry.get();
  record->entries_.push_back(std::move(entry));
  ++record->link_count_;
  record->flags_ &= record->HasDomain() ? flags : (flags | kLinkNoDomain);
  ++link_count_;
  stored_units_ += raw->target_.size() + raw->text_.size();
  // The key must point at the entry's own copies, which live as long as the collection.
  entry_index_.emplace(EntryKey{record, raw->target_, raw->text_, raw->has_text_}, raw);
  return true;
}

bool LinkCollection::MarkLinks() {
  marked_count_ = 0;
  for (const auto& record : domains_) {
    // Every link shows only an image's text, or the domain is a dotted address.
    bool suspicious = (record->flags_ & (kLinkImageText | kLinkDottedIp)) != 0;
    for (const auto& entry : record->entries_) {
      bool marked = suspicious || (entry->flags_ & kLinkMarkingBits) != 0 ||
                    ((entry->flags_ & kLinkArea) && (flags_or_ & kLinkUsemapImage));
      entry->marked_ = marked ? 1 : 0;
      if (marked) ++marked_count_;
    }
  }
  return true;
}

LinkDomain* LinkCollection::FirstDomain() {
  domain_cursor_ = 0;
  return NextDomain();
}

LinkDomain* LinkCollection::NextDomain() {
  if (domain_cursor_ >= domains_.size()) return nullptr;
  return domains_[domain_cursor_++].get();
}

bool LinkCollection::FirstDomainAndHost(const wchar_t** domain, const wchar_t** host) {
  pair_cursor_ = 0;
  return NextDomainAndHost(domain, host);
}

bool LinkCollection::NextDomainAndHost(const wchar_t** domain, const wchar_t** host) {
  if (pair_cursor_ >= domains_.size()) {
    *domain = nullptr;
    *host = nullptr;
    return false;
  }
  const LinkDomain* record = domains_[pair_cursor_++].get();
  *domain = record->GetDomain();
  *host = record->GetHost();
  return true;
}

bool LinkCollection::FirstLinkOfDomain(LinkDomain* domain, const LinkEntry** entry) {
  link_cursor_domain_ = domain;
  link_cursor_ = 0;
  return NextLinkOfDomain(domain, entry);
}

bool LinkCollection::NextLinkOfDomain(LinkDomain* domain, const LinkEntry** entry) {
  if (!domain || domain != link_cursor_domain_ || link_cursor_ >= domain->entries_.size()) {
    *entry = nullptr;
    return false;
  }
  *entry = domain->entries_[link_cursor_++].get();
  return true;
}

bool LinkCollection::HasDomain(const wchar_t* domain) const {
  return FindDomain(domain) != nullptr;
}

LinkDomain* LinkCollection::FindDomain(const wchar_t* domain) const {
  auto found = domain_index_.find(domain ? std::wstring_view(domain) : std::wstring_view());
  return found == domain_index_.end() ? nullptr : found->second;
}

const LinkEntry* LinkCollection::FindLink(const wchar_t* target, const wchar_t* text) const {
  if (!target) return nullptr;
  for (const LinkEntry* entry : listed_links_) {
    bool same_text = text ? (entry->has_text_ && entry->text_ == text) : !entry->has_text_;
    if (entry->target_ == target && same_text) return entry;
  }
  return nullptr;
}

bool LinkCollection::FirstListedLink(const LinkEntry** entry) {
  listed_cursor_ = 0;
  return NextListedLink(entry);
}

bool LinkCollection::NextListedLink(const LinkEntry** entry) {
  if (listed_cursor_ >= listed_links_.size()) {
    *entry = nullptr;
    return false;
  }
  *entry = listed_links_[listed_cursor_++];
  return true;
}

}  // namespace mail
