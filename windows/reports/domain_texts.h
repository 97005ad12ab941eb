// The popularity and age texts of a domain's display record, in the user's language (the
// string table of the current string module). Null when a text cannot be loaded.
#pragma once

#include <cstdint>
#include <ctime>

#include "engine/domain_info/owned_text.h"
#include "engine/domain_info/simple_date.h"

namespace windows {

// "unable to determine" below 0, "very low" to 29, "low" to 999, "average" below 100000,
// "high" from there.
engine::OwnedText PopularityText(int32_t popularity);

// 0: "unable to determine, probably new"; below 0: "unable to determine"; else the whole
// years (from 12 months on) or months since the creation month, with the creation year, as
// "%u year(s) (since %u)" or "%u month(s) (since %u)". A creation date after today counts 0
// months. Null also when localtime cannot convert the time.
engine::OwnedText DomainAgeText(time_t creationTime);
// The same against a given today (UTC), for the caller that already has it.
engine::OwnedText DomainAgeText(time_t creationTime, const engine::SimpleDate& today);

}  // namespace windows
