// The reader of the domain-information document "advancedinfo" (see advanced_info_writer.h)
// into a display record. Runs on the user-interface thread; it initialises COM itself when
// the thread has not.
#pragma once

#include "engine/domain_info/domain_info.h"

namespace engine {

// The longest domain name the reader takes (a DNS name is at most 253 characters).
constexpr size_t kMaxDomainNameLength = 255;

// Fills *record, which the caller's holder made, from xml (a terminated UTF-16 text):
// name, countryCode with countryFlag, timeText, the contacts owner, admin_c, tech_c and
// zone_c, and plainResponse. False for no record, a text that does not parse, or a document
// without a domain element or without a name of 1 to 255 characters; the record then keeps
// what was filled before the failure. Never throws.
[[nodiscard]] bool ParseAdvancedInfoXml(const wchar_t* xml, DomainInfo** record);

}  // namespace engine
