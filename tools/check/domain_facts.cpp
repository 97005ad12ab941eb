/*
 * Looks up each domain of a mail in the cache database, hangs the result on the domain as its
 * display record and writes one JSON object per domain. ReadRecord builds the record,
 * WriteDomainFacts gives it to the domain, and WriteDomain reads it back from there. Only the
 * host's country code travels beside the record. A domain without a record still gets an object
 * with the same members.
 */
#include "tools/check/domain_facts.h"

#include <memory>

#include "foundation/base/ansi_text.h"
#include "windows/reports/domain_info_holder.h"

namespace tools {
namespace {

// A display record from the cache, as the status report makes one; null when the cache has
// no usable row for the domain.
// *country is the host's GeoIP code as the cache stores it (the record keeps only its flag).
std::unique_ptr<windows::DomainInfoHolder> ReadRecord(storage::CacheDatabase* database,
                                                      const mail::LinkDomain& domain,
                                                      base::RefStringW* country) {
  const base::RefStringA narrowDomain = base::NarrowAnsiText(domain.GetDomain(), -1);
  base::RefStringW xml;
  int popularity = -1;
  int creationTime = 0;
  if (database->GetDomainDetails(narrowDomain.GetString(), &xml, country, &popularity,
                                 &creationTime) != storage::kCacheDone) {
    // The holder is not created before the row is known to exist, so null is the one sign of an
    // unknown domain.
    return nullptr;
  }
  auto holder = std::make_unique<windows::DomainInfoHolder>();
  (void)holder->SetFromXml(xml.GetString(), domain.GetDomain());
  holder->SetFlag(country->GetString());
  const base::RefStringA narrowHost = base::NarrowAnsiText(domain.GetHost(), -1);
  int hostPopularity = -1;
  if (database->GetHostPopularity(narrowHost.GetString(), &hostPopularity) != storage::kCacheDone) {
    // Set again because the failed call may have written to the variable; -1 is what the output
    // uses for unknown.
    hostPopularity = -1;  // the domain table's figure is not used
  }
  holder->SetPopularity(hostPopularity);
  holder->SetCreationTime(static_cast<time_t>(creationTime));
  return holder;
}

void Text(JsonWriter& json, const char* key, const wchar_t* text) {
  json.Key(key);
  json.String(text);  // null writes ""
}

void WriteDomain(JsonWriter& json, mail::LinkDomain* domain, const base::RefStringW& hostCountry) {
  json.BeginObject();
  Text(json, "domain", domain->GetDomain());
  Text(json, "host", domain->GetHost());
  // The cast gives null both when the domain has no record and when the record is of another type.
  // Either way info is null, "known" is false, the popularity is -1 and the texts are empty.
  const auto* holder = dynamic_cast<windows::DomainInfoHolder*>(domain->GetDisplayRecord());
  const engine::DomainInfo* info = holder ? holder->GetInfo() : nullptr;
  json.Key("known");
  json.Bool(info != nullptr);
  json.Key("popularity");
  json.Int(info ? info->popularity : -1);
  Text(json, "popularity_text", info ? info->popularityText.get() : nullptr);
  Text(json, "host_country", info ? hostCountry.GetString() : nullptr);
  Text(json, "host_country_name", info ? info->hostCountryName.get() : nullptr);
  // The owner is tested on its own, since a known domain can lack one; its two texts are then
  // empty while the other members keep their values.
  const engine::DomainContact* owner = info ? info->owner.get() : nullptr;
  Text(json, "owner", owner ? owner->whoisname.get() : nullptr);
  Text(json, "owner_address", owner ? owner->whoisaddress.get() : nullptr);
  Text(json, "owner_country", info ? info->countryCode.get() : nullptr);
  Text(json, "age_text", info ? info->ageText.get() : nullptr);
  json.EndObject();
}

}  // namespace

void WriteDomainFacts(JsonWriter& json, storage::CacheDatabase* database, mail::MailItem* mail) {
  json.BeginArray();
  mail::LinkCollection* links = mail->GetLinks();
  for (mail::LinkDomain* domain = links->FirstDomain(); domain; domain = links->NextDomain()) {
    // Declared inside the loop so that a domain that is not looked up does not show the country of
    // the one before it.
    base::RefStringW country;
    // An empty name is not looked up, but its object is still written below, which keeps the array
    // in step with the mail's domains.
    if (*domain->GetDomain()) {
      std::unique_ptr<windows::DomainInfoHolder> record = ReadRecord(database, *domain, &country);
      // Ownership moves to the domain. When nothing was found, the domain's present record is left
      // as it is.
      if (record) domain->SetDisplayRecord(std::move(record));
    }
    WriteDomain(json, domain, country);
  }
  json.EndArray();
}

}  // namespace tools
