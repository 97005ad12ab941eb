// The links of one mail, grouped by registrable domain: one LinkDomain per domain in the
// order of its first link, each with its distinct LinkEntry records. Filled once on the
// user-interface thread (AddLink, then MarkLinks) before the mail is queued; only read
// afterwards. No lock: every walk has its own cursor, so the worker's (domain, host) walk
// and the windows' domain and link walks do not disturb each other. A second walk of the
// same kind restarts the first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "mail/links/host_rules.h"
#include "mail/links/link_domain.h"
#include "mail/links/link_flags.h"

namespace mail {

class LinkCollection {
 public:
  LinkCollection();
  LinkCollection(const LinkCollection&) = delete;
  LinkCollection& operator=(const LinkCollection&) = delete;
  ~LinkCollection();

  // Adds one link with the flags its markup gave; false only for a null target. A text may
  // be null. A link with the same target and text as an earlier one of its domain only
  // counts that entry once more.
  bool AddLink(const wchar_t* target, const wchar_t* text, LinkFlags given);
  // The same for a target whose host, domain and port were found already (on the text as
  // written, which may differ from the stored target: escapes, a shortened relative target).
  bool AddLink(const wchar_t* target, const wchar_t* text, LinkFlags given,
               const HostAndDomain& where);

  // Whether AddLink with these arguments would only count an existing entry once more.
  bool HasLink(const wchar_t* target, const wchar_t* text, const HostAndDomain& where) const;

  // UTF-16 units of every distinct entry's target and text, the link texts' share of memory.
  size_t GetStoredUnits() const { return stored_units_; }

  // Flags the links that look dangerous and counts them; always true.
  bool MarkLinks();

  // Domains in list order (domain cursor).
  LinkDomain* FirstDomain();
  LinkDomain* NextDomain();

  // One (domain, host) pair per domain record (pair cursor); both outs null at the end.
  bool FirstDomainAndHost(const wchar_t** domain, const wchar_t** host);
  bool NextDomainAndHost(const wchar_t** domain, const wchar_t** host);

  // The entries of one domain in order (the collection's link cursor); out null at the end.
  bool FirstLinkOfDomain(LinkDomain* domain, const LinkEntry** entry);
  bool NextLinkOfDomain(LinkDomain* domain, const LinkEntry** entry);

  int32_t GetLinkCount() const { return link_count_; }
  int32_t GetDomainCount() const { return domain_count_; }
  // OR of every given flags value, plus kLinkNoDomain once a link without a domain arrived.
  LinkFlags GetFlagsOr() const { return flags_or_; }
  int32_t GetMarkedCount() const { return marked_count_; }

  // The record of a domain, compared exactly; null stands for the empty domain (the record
  // of the links without one).
  bool HasDomain(const wchar_t* domain) const;
  LinkDomain* FindDomain(const wchar_t* domain) const;

  // A flat list of links that nothing fills: its search finds nothing and its walk is empty.
  const LinkEntry* FindLink(const wchar_t* target, const wchar_t* text) const;
  bool FirstListedLink(const LinkEntry** entry);
  bool NextListedLink(const LinkEntry** entry);

 private:
  struct EntryKey {
    const LinkDomain* domain;
    std::wstring_view target;
    std::wstring_view text;
    bool has_text;
  };
  static size_t HashOf(const EntryKey& key);
  // The entry with that key; null when there is none.
  LinkEntry* FindEntry(const EntryKey& key, size_t hash) const;
  // A new entry in the current block, indexed under its key.
  LinkEntry* NewEntry(const EntryKey& key, size_t hash, LinkFlags flags);

  LinkDomain* NewDomain(std::wstring host, size_t domain_start, bool has_domain);

  // Entries live in blocks of this many, so that a link costs no allocation of its own.
  static constexpr size_t kEntriesPerBlock = 32;

  std::vector<std::unique_ptr<LinkDomain>> domains_;
  // Both indexes point into the records they find, which never move or change their keys.
  std::unordered_map<std::wstring_view, LinkDomain*> domain_index_;
  // Entries by key, chained through the entries (a power of two of buckets, at least one
  // per entry).
  std::vector<LinkEntry*> entry_buckets_;
  std::vector<std::unique_ptr<LinkEntry[]>> entry_blocks_;
  size_t entries_in_last_block_ = kEntriesPerBlock;
  std::vector<const LinkEntry*> listed_links_;

  // Cursors: links of a domain, (domain, host) pairs, domains, the flat list.
  const LinkDomain* link_cursor_domain_ = nullptr;
  size_t link_cursor_ = 0;
  size_t pair_cursor_ = 0;
  size_t domain_cursor_ = 0;
  size_t listed_cursor_ = 0;

  int32_t link_count_ = 0;
  int32_t next_link_index_ = 0;
  int32_t domain_count_ = 0;
  LinkFlags flags_or_ = 0;
  int32_t marked_count_ = 0;
  size_t stored_units_ = 0;
};

}  // namespace mail
