/*
 * Builds a record of one checked mail and keeps such records in lists that own them. A record goes
 * through MakeCheckResult and AppendResult into one list, and AppendResults can move it on to
 * another; the last three functions only read. The building and appending functions turn bad_alloc
 * into null or false, while BuildMassMoveData lets it reach the caller.
 */
#include "host/plugin_core/check_result.h"

#include <new>

#include "mail/mail_item/mail_item.h"
#include "mail/mail_item/thunderbird_mail.h"

namespace host {

namespace {

// The mail key of a mail the script side built; other mail items carry none.
int32_t MailKeyOf(const mail::MailItem* mail) {
  const auto* thunderbirdMail = dynamic_cast<const mail::ThunderbirdMail*>(mail);
  return thunderbirdMail ? thunderbirdMail->GetMailKey() : -1;
}

}  // namespace

std::unique_ptr<CheckResult> MakeCheckResult(const mail::MailItem* mail, mail::MailRating rating,
                                             uint32_t checkFlags) {
  try {
    auto result = std::make_unique<CheckResult>();
    result->mailKey = MailKeyOf(mail);
    result->rating = rating;
    result->checkFlags = checkFlags;
    // A missing id leaves hasMessageId false, which keeps it distinct from an empty one.
    if (mail->GetMessageId()) {
      result->hasMessageId = true;
      result->messageId = mail->GetMessageId();
    }
    return result;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

bool AppendResult(ResultList* list, std::unique_ptr<CheckResult> result) {
  if (!list || !result) return false;
  try {
    list->push_back(std::move(result));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void FreeResultList(ResultList** list) {
  delete *list;
  *list = nullptr;
}

bool AppendResults(ResultList* previous, ResultList* current) {
  if (!previous || !current) return false;
  try {
    // The only allocation here: once it succeeds the moves below cannot fail, so either every
    // record changes lists or none does.
    previous->reserve(previous->size() + current->size());
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (auto& result : *current) previous->push_back(std::move(result));
  // The moved-from entries are null pointers, which the reading functions would dereference.
  current->clear();
  return true;
}

bool HasPhishingResult(const ResultList* list) {
  if (!list) return false;
  for (const auto& result : *list)
    if (result->rating == mail::kRatingPhishing) return true;
  return false;
}

std::wstring BuildMassMoveData(const ResultList* list) {
  std::wstring data = L"_";
  if (!list) return data;
  for (const auto& result : *list) {
    // Phishing records with keys 12, -1 and 7 give "_12_7_".
    if (result->rating != mail::kRatingPhishing || result->mailKey < 0) continue;
    data += std::to_wstring(result->mailKey);
    data += L'_';
  }
  return data;
}

bool SameMessageId(const CheckResult& result, const char* id) {
  return id && result.hasMessageId && result.messageId == id;
}

}  // namespace host
