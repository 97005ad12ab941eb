/*
 * Groups a mail's links by domain, merges repeats and decides which links are marked. AddLink
 * finds or creates the domain's record, looks the link up by domain, target and text, and either
 * counts a repeat or stores a new entry. A record's flags are narrowed to what its links share,
 * while flags_or_ gathers what occurred anywhere; MarkLinks combines both and so belongs after the
 * last AddLink. The First and Next pairs walk the results through cursors kept in the collection,
 * so two walks of the same kind disturb each other.
 */
#include "mail/links/link_collection.h"

#include <functional>
#include <string>
#include <utility>

#include "mail/links/host_rules.h"
#include "mail/links/ip_address.h"

namespace mail {

// The domain enters by its record's address, so a hash means something only within this
// collection. The lowest bit tells a null text from an empty one, which are different links.
size_t LinkCollection::HashOf(const EntryKey& key) {
  size_t h = std::hash<const void*>()(key.domain);
  h = h * 31 + std::hash<std::wstring_view>()(key.target);
  h = h * 31 + std::hash<std::wstring_view>()(key.text);
  return h * 2 + (key.has_text ? 1 : 0);
}

// The mask works because the number of buckets is a power of two: 64 at first, then doubled. The
// stored hash is compared first to spare most string comparisons.
LinkEntry* LinkCollection::FindEntry(const EntryKey& key, size_t hash) const {
  if (entry_buckets_.empty()) return nullptr;
  for (LinkEntry* entry = entry_buckets_[hash & (entry_buckets_.size() - 1)]; entry;
       entry = entry->next_in_bucket_) {
    if (entry->hash_ == hash && entry->domain_ == key.domain && entry->has_text_ == key.has_text &&
        entry->Target() == key.target && entry->Text() == key.text) {
      return entry;
    }
  }
  return nullptr;
}

// Entries live in fixed blocks, so the pointers held by buckets and domain records stay valid as
// more blocks are added.
LinkEntry* LinkCollection::NewEntry(const EntryKey& key, size_t hash, LinkFlags flags) {
  if (entries_in_last_block_ == kEntriesPerBlock) {
    entry_blocks_.emplace_back(new LinkEntry[kEntriesPerBlock]);
    entries_in_last_block_ = 0;
  }
  LinkEntry* entry = &entry_blocks_.back()[entries_in_last_block_++];
  entry->Set(key.domain, key.target, key.text, key.has_text, flags, next_link_index_++);
  entry->hash_ = hash;

  // Grown to twice the buckets when the entries outnumber them.
  if (static_cast<size_t>(link_count_) + 1 > entry_buckets_.size()) {
    // AddLink raises link_count_ only afterwards, hence the 1 added above. The first entry makes
    // 64 buckets and the 65th makes 128. The new entry is not in a chain yet and is linked below,
    // into the grown table.
    std::vector<LinkEntry*> grown(entry_buckets_.empty() ? 64 : entry_buckets_.size() * 2, nullptr);
    for (LinkEntry* chain : entry_buckets_) {
      while (chain) {
        // Read before relinking, which overwrites the pointer to the rest of the old chain.
        LinkEntry* next = chain->next_in_bucket_;
        LinkEntry*& bucket = grown[chain->hash_ & (grown.size() - 1)];
        chain->next_in_bucket_ = bucket;
        bucket = chain;
        chain = next;
      }
    }
    entry_buckets_.swap(grown);
  }
  LinkEntry*& bucket = entry_buckets_[hash & (entry_buckets_.size() - 1)];
  entry->next_in_bucket_ = bucket;
  bucket = entry;
  return entry;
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
  // Other written forms of an address, such as one hexadecimal number, lose the bit as ordinary
  // names do.
  if (IpAddress::Classify(record->GetDomain()) != IpAddress::kDottedDecimal) {
    record->flags_ &= ~kLinkDottedIp;
  }
  LinkDomain* raw = record.get();
  domains_.push_back(std::move(record));
  // The key is taken from the record's own text, not from the caller's string, which may not live
  // as long.
  domain_index_.emplace(raw->DomainView(), raw);
  ++domain_count_;
  return raw;
}

bool LinkCollection::AddLink(const wchar_t* target, const wchar_t* text, LinkFlags given) {
  if (!target) return false;
  return AddLink(target, text, given, SplitHostAndDomain(target));
}

// Asks without creating a record or counting a repeat. The domain comes first because the entry's
// key needs its record; an unknown domain settles the answer.
bool LinkCollection::HasLink(const wchar_t* target, const wchar_t* text,
                             const HostAndDomain& where) const {
  if (!target) return false;
  auto found = domain_index_.find(where.HasDomain() ? where.Domain() : std::wstring_view());
  if (found == domain_index_.end()) return false;
  EntryKey key{found->second, target, text ? std::wstring_view(text) : std::wstring_view(),
               text != nullptr};
  return FindEntry(key, HashOf(key)) != nullptr;
}

bool LinkCollection::AddLink(const wchar_t* target, const wchar_t* text, LinkFlags given,
                             const HostAndDomain& where) {
  if (!target) return false;
  // Done before the search for a repeat, so the flags of a repeated link still count for the whole
  // collection, although its entry keeps those of the first occurrence.
  flags_or_ |= given;

  // All links without a domain share the one record filed under the empty text.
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
  const size_t hash = HashOf(key);
  if (LinkEntry* repeated = FindEntry(key, hash)) {
    ++repeated->count_;
    return true;
  }

  LinkFlags flags = given;
  // Copied from the record so that the narrowing below, which keeps only bits present in flags,
  // does not take it away.
  flags |= record->flags_ & kLinkDottedIp;
  if ((record->flags_ & kLinkNoDomain) && !(given & kLinkInPage)) flags |= kLinkNoDomain;
  if (LinkTextNamesOtherHost(where, text)) flags |= kLinkTextNamesOtherDomain;
  if (IsNonStandardPort(where.port)) flags |= kLinkNonStandardPort;

  LinkEntry* raw = NewEntry(key, hash, flags);
  if (record->entries_.empty()) record->entries_.reserve(8);
  record->entries_.push_back(raw);
  ++record->link_count_;
  // A bit survives only while each new link carries it: one link without kLinkImageText clears it
  // for the domain. The record without a domain keeps kLinkNoDomain even after an in-page link,
  // which lacks it; otherwise later links there would not get the flag.
  record->flags_ &= record->HasDomain() ? flags : (flags | kLinkNoDomain);
  ++link_count_;
  stored_units_ += key.target.size() + key.text.size();
  return true;
}

// Each mark is written anew and the count restarts, so this can run again after more links were
// added. A mark can also disappear, when a new link has cleared its domain's shared flag.
bool LinkCollection::MarkLinks() {
  marked_count_ = 0;
  for (const auto& record : domains_) {
    // Every link shows only an image's text, or the domain is a dotted address.
    bool suspicious = (record->flags_ & (kLinkImageText | kLinkDottedIp)) != 0;
    for (const auto& entry : record->entries_) {
      // An area is marked when an image with a usemap occurred anywhere in the collection,
      // whatever its domain.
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

// Only the domain last given to FirstLinkOfDomain is accepted. Starting on another domain inside
// the loop therefore ends the outer walk early.
bool LinkCollection::NextLinkOfDomain(LinkDomain* domain, const LinkEntry** entry) {
  if (!domain || domain != link_cursor_domain_ || link_cursor_ >= domain->entries_.size()) {
    *entry = nullptr;
    return false;
  }
  *entry = domain->entries_[link_cursor_++];
  return true;
}

bool LinkCollection::HasDomain(const wchar_t* domain) const {
  return FindDomain(domain) != nullptr;
}

// A null domain is looked up as the empty text and finds the record of links without a domain.
LinkDomain* LinkCollection::FindDomain(const wchar_t* domain) const {
  auto found = domain_index_.find(domain ? std::wstring_view(domain) : std::wstring_view());
  return found == domain_index_.end() ? nullptr : found->second;
}

// Searches the listed links one by one, not the buckets that HasLink uses. A null text matches
// only an entry without text, never one whose text is empty.
const LinkEntry* LinkCollection::FindLink(const wchar_t* target, const wchar_t* text) const {
  if (!target) return nullptr;
  for (const LinkEntry* entry : listed_links_) {
    bool same_text = text ? (entry->has_text_ && entry->Text() == text) : !entry->has_text_;
    if (entry->Target() == target && same_text) return entry;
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
