// One distinct link of a mail (LinkEntry) and one registrable domain with its links
// (LinkDomain). Both are filled by LinkCollection and only read by everybody else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mail/links/link_flags.h"

namespace mail {

class DomainDisplayRecord {
 public:
  virtual ~DomainDisplayRecord() = 0;
};
inline DomainDisplayRecord::~DomainDisplayRecord() = default;

class LinkDomain;

class LinkEntry {
 public:
  // How often the same target and text occurred in the mail.
  int32_t GetCount() const { return count_; }
  const wchar_t* GetTarget() const { return texts_.c_str(); }
  // Null only when the caller gave no text.
  const wchar_t* GetText() const { return has_text_ ? texts_.c_str() + text_start_ : nullptr; }
  bool IsMarked() const { return marked_ != 0; }
  LinkFlags GetFlags() const { return flags_; }
  // The order in which distinct links were added to the collection, from 0.
  int32_t GetIndex() const { return index_; }

 private:
  friend class LinkCollection;
  // Entries are made in blocks by their collection and filled by Set.
  LinkEntry() = default;
  void Set(const LinkDomain* domain, std::wstring_view target, std::wstring_view text,
           bool hasText, LinkFlags flags, int32_t index);
  std::wstring_view Target() const { return std::wstring_view(texts_.data(), text_start_ - 1); }
  std::wstring_view Text() const {
    return std::wstring_view(texts_.data() + text_start_, texts_.size() - text_start_);
  }

  int32_t count_ = 1;
  // The target, a zero and the text (empty when none was given), in one block.
  std::wstring texts_;
  size_t text_start_ = 1;
  bool has_text_ = false;
  uint8_t marked_ = 0;
  LinkFlags flags_ = 0;
  int32_t index_ = 0;
  // The collection's index of entries: the entry's domain and key hash, and the next entry
  // of its hash bucket.
  const LinkDomain* domain_ = nullptr;
  size_t hash_ = 0;
  LinkEntry* next_in_bucket_ = nullptr;
};

class LinkDomain {
 public:
  LinkDomain(const LinkDomain&) = delete;
  LinkDomain& operator=(const LinkDomain&) = delete;
  ~LinkDomain();

  // Distinct entries of this domain.
  int32_t GetLinkCount() const { return link_count_; }
  // The registrable domain in lower case, a suffix of the host; empty for the record that
  // gathers the links without a domain.
  const wchar_t* GetDomain() const { return host_.c_str() + domain_start_; }
  // The host of the domain's first link (an address in its canonical dotted form); empty for
  // the record without a domain.
  const wchar_t* GetHost() const { return host_.c_str(); }
  bool HasDomain() const { return !host_.empty(); }
  // The bits that all links of this domain share.
  LinkFlags GetFlags() const { return flags_; }

  DomainDisplayRecord* GetDisplayRecord() const { return display_record_.get(); }
  // The domain takes the record over and deletes it with itself (or when replaced).
  void SetDisplayRecord(std::unique_ptr<DomainDisplayRecord> record);

  // The entries in adding order, through the domain's own cursor; out is null at the end.
  bool FirstLink(const LinkEntry** entry);
  bool NextLink(const LinkEntry** entry);

  // Entry by position in adding order (0 <= i < GetLinkCount()).
  const LinkEntry* GetLink(int32_t i) const { return entries_[static_cast<size_t>(i)]; }

 private:
  friend class LinkCollection;
  LinkDomain(std::wstring host, size_t domain_start);
  std::wstring_view DomainView() const {
    return std::wstring_view(host_).substr(domain_start_);
  }

  int32_t link_count_ = 0;
  size_t domain_start_ = 0;
  std::wstring host_;
  std::unique_ptr<DomainDisplayRecord> display_record_;
  LinkFlags flags_ = kLinkDomainInitialFlags;
  std::vector<LinkEntry*> entries_;  // owned by the collection
  size_t cursor_ = 0;
};

}  // namespace mail
