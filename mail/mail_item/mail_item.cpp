/*
 * Keeps one mail's data and its lifetime. A derived class fills it through the protected setters
 * and link functions, which pass the work on to the link collection, and readers then use the
 * getters. Separate flags record what has been set, so an empty text differs from one never given.
 */
#include "mail/mail_item/mail_item.h"

#include <new>
#include <utility>

#include "foundation/base/dcheck.h"
#include "mail/links/link_evaluation.h"
#include "mail/links/plain_text_scan.h"
#include "mail/mail_item/header_value.h"

namespace mail {

MailItem::MailItem() = default;

MailItem::~MailItem() = default;

// Relaxed order is enough, since a caller must already hold a reference and the count publishes no
// data.
void MailItem::AddRef() { references_.fetch_add(1, std::memory_order_relaxed); }

int32_t MailItem::Release() {
  // fetch_sub returns the old count, hence the minus one: an old count of 1 gives 0 and deletes.
  // Acquire-release order makes what other threads wrote before their Release visible to the
  // destructor. After the delete only the local left may be used.
  const int32_t left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  BAITWARD_DCHECK(left >= 0);  // one Release too many would delete the item twice
  if (left == 0) delete this;
  return left;
}

const char* MailItem::GetMessageId() const {
  return has_message_id_ ? message_id_.GetString() : nullptr;
}

void MailItem::SetMessageId(const char* id) {
  if (!id || has_message_id_) return;
  try {
    // The allocation happens in a local, so a failure leaves the members untouched. Since the
    // first ID stays, a pointer from GetMessageId holds for the item's life.
    base::RefStringA copy(id, -1);
    message_id_ = std::move(copy);
    has_message_id_ = true;
  } catch (const std::bad_alloc&) {
    // Left without a Message-ID; the cache then simply finds nothing for the mail.
  }
}

// Setting kRatingFailed counts as rated too; HasRating tells a failed check from a mail not rated
// yet.
void MailItem::SetRating(MailRating rating) {
  rating_ = rating;
  rated_ = 1;
}

bool MailItem::GetHeader(const char* name, base::RefStringA* value) const {
  if (header_length_ == 0) return false;
  // The search ends at the header block, so a body line that looks like a field cannot match.
  return FindHeaderValue(text_.GetString(), header_length_, name, value);
}

void MailItem::EvaluateHtmlLinks(const wchar_t* html) {
  // The qualifier is needed: the member of the same name hides the free function.
  if (html) mail::EvaluateHtmlLinks(links_, html, -1);
}

bool MailItem::ScanPlainText(const wchar_t* text) {
  if (text) mail::ScanPlainText(links_, text, -1);
  return true;
}

void MailItem::EvaluateHtmlLinks(const wchar_t* html, int length) {
  if (html) mail::EvaluateHtmlLinks(links_, html, length);
}

void MailItem::ScanPlainText(const wchar_t* text, int length) {
  if (text) mail::ScanPlainText(links_, text, length);
}

bool MailItem::MarkLinks() { return links_.MarkLinks(); }

// headerLength must not exceed the text's length, because GetHeader reads that far. Replacing the
// text ends pointers obtained from GetText.
void MailItem::SetText(base::RefStringA text, uint32_t headerLength) {
  text_ = std::move(text);
  has_text_ = true;
  header_length_ = headerLength;
}

void MailItem::SetSender(base::RefStringW sender) {
  sender_ = std::move(sender);
  has_sender_ = true;
}

void MailItem::SetSubject(base::RefStringW subject) {
  subject_ = std::move(subject);
  has_subject_ = true;
}

}  // namespace mail
