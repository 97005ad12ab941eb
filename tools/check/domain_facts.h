// What the cache knows about each domain of a checked mail, read the way the status report
// reads it (a display record per domain from the stored document and the host's figures),
// written as the "domains" array of the check program's JSON line. User-interface thread
// (the program's main thread), after the mail's check ended.
#pragma once

#include "mail/mail_item/mail_item.h"
#include "storage/cache_database/cache_database.h"
#include "tools/json_writer/json_writer.h"

namespace tools {

// One object per domain: "domain", "host", "known" (the cache had a row), "popularity" (-1
// unknown), "popularity_text", "host_country" (GeoIP code), "host_country_name", "owner",
// "owner_address", "owner_country" (the WHOIS code) and "age_text"; texts "" when absent.
// The records made stay on the mail's domains.
void WriteDomainFacts(JsonWriter& json, storage::CacheDatabase* database, mail::MailItem* mail);

}  // namespace tools
