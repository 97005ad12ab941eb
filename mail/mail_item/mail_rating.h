// The rating codes of a mail, shared by the check engine, the plug-in core, the statistics,
// the reports and the stored mail results (the status digit of a cached verdict is one of
// 0 to 4). The status digit sent to the script side uses 0 to 6.
#pragma once

#include <cstdint>

namespace mail {

using MailRating = int32_t;

constexpr MailRating kRatingFailed = -1;  // the check failed; also a mail not rated yet
constexpr MailRating kRatingNoPhishing = 0;
constexpr MailRating kRatingPhishing = 1;
constexpr MailRating kRatingPossiblyPhishing = 2;
constexpr MailRating kRatingManualCheck = 3;           // "Manual rating necessary"
constexpr MailRating kRatingPossiblyPhishingAlso = 4;  // shown and counted like 2
constexpr MailRating kRatingBeingChecked = 5;          // queued or under check
constexpr MailRating kRatingNotChecked = 6;

}  // namespace mail
