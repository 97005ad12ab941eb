// The owner of one domain's display record. A holder hangs at each domain of a mail once the
// status report has found cached data for it (the domain deletes it with itself); the WHOIS
// window and the statistics make short-lived ones. Used on the user-interface thread only.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>

#include "engine/domain_info/domain_info.h"
#include "mail/links/link_domain.h"

namespace windows {

class DomainInfoHolder : public mail::DomainDisplayRecord {
 public:
  DomainInfoHolder();
  ~DomainInfoHolder() override;
  DomainInfoHolder(const DomainInfoHolder&) = delete;
  DomainInfoHolder& operator=(const DomainInfoHolder&) = delete;

  // Makes the record from a stored domain-information document, or, without one, from the
  // domain's text alone (its name, flags 304). False for a null text; an empty text without a
  // document makes no record and answers true. With a document the reader's result is
  // returned, and a document it cannot use leaves the record as far as it was filled. A
  // record the holder had before is freed.
  bool SetFromXml(const wchar_t* xml, const wchar_t* text);

  // The host's country: its flag image (304 when the module has none for the code) and its
  // localized name. Nothing without a record.
  void SetFlag(const wchar_t* countryCode);
  // The value and its text. Nothing without a record.
  void SetPopularity(int32_t popularity);
  void SetCreationTime(time_t creationTime);
  void SetFlag2(uint8_t flag);

  // Null until a record was made.
  engine::DomainInfo* GetInfo() const { return info_.get(); }

 private:
  std::unique_ptr<engine::DomainInfo> info_;
};

}  // namespace windows
