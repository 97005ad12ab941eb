// The display record of one registrable domain of a mail, as the report windows show it:
// what the stored domain-information document says (name, owner's country, contacts, the
// WHOIS server's answer) and what the cache's host and domain figures add (popularity, age,
// the host's country). Every text is a terminated UTF-16 array owned by the record, or null.
//
// The record is built and read on the user-interface thread. It is owned by a holder (see
// windows/reports/domain_info_holder.h); the reader of the document fills the holder's record.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>

#include "engine/domain_info/image_name.h"
#include "engine/domain_info/owned_text.h"

namespace engine {

// One WHOIS contact of the domain (owner, admin-c, tech-c, zone-c).
struct DomainContact {
  OwnedText whoisname;
  OwnedText whoisaddress;
};

struct DomainInfo {
  OwnedText name;             // the domain name, or the text given when there is no document
  OwnedText countryCode;      // the owner's country code from WHOIS
  ImageName countryFlag;      // the IMAGE for countryCode; no window shows it
  ImageName hostFlag;         // the IMAGE of the host's country (GeoIP)
  OwnedText hostCountryName;  // the host's country in the user's language
  uint8_t flag1 = 0;          // 0 and 1 after construction; nothing reads them
  uint8_t flag2 = 1;
  int32_t popularity = 0;     // the host's popularity; -1 when unknown
  OwnedText popularityText;
  time_t creationTime = 0;    // seconds since 1970 of the domain's creation
  OwnedText ageText;
  OwnedText timeText;         // when the document was written; no window shows it
  std::unique_ptr<DomainContact> owner;
  std::unique_ptr<DomainContact> adminContact;
  std::unique_ptr<DomainContact> techContact;
  std::unique_ptr<DomainContact> zoneContact;
  OwnedText plainResponse;    // the WHOIS server's whole answer
};

}  // namespace engine
