// One mail's outcome in a check run, and the lists that own them: the current run's (results
// arrive here from the worker) and the previous run's (what the run summary shows and the mass
// move uses). The plug-in core keeps both under its lists lock; these helpers take no lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mail/mail_item/mail_rating.h"

namespace mail {
class MailItem;
}

namespace host {

struct CheckResult {
  int32_t mailKey = -1;                      // the script side's key; -1 when none
  mail::MailRating rating = mail::kRatingFailed;  // 0-4, or -1 for a failed check
  uint32_t checkFlags = 0;                   // the mail's check flags when the check failed
  bool hasMessageId = false;
  std::string messageId;
};

using ResultList = std::vector<std::unique_ptr<CheckResult>>;

// A new record of the mail: its key (-1 for a mail without one), the rating and flags given,
// a copy of its Message-ID. Null when memory runs out.
std::unique_ptr<CheckResult> MakeCheckResult(const mail::MailItem* mail, mail::MailRating rating,
                                             uint32_t checkFlags);
// Appends the record; false (the record dropped) when memory runs out.
bool AppendResult(ResultList* list, std::unique_ptr<CheckResult> result);
// Frees the list with its records and sets the pointer to NULL.
void FreeResultList(ResultList** list);
// Moves every record of current behind those of previous; false when either is missing.
bool AppendResults(ResultList* previous, ResultList* current);
// Whether a record rated Phishing is in the list; false for no list.
bool HasPhishingResult(const ResultList* list);
// The data of the mass move: "_", then the key and "_" of every record rated Phishing whose
// key is 0 or more ("_12_7_"); "_" alone when there is none or no list.
std::wstring BuildMassMoveData(const ResultList* list);
// Whether the record's Message-ID equals id byte for byte; a record or id without one equals
// nothing.
bool SameMessageId(const CheckResult& result, const char* id);

}  // namespace host
