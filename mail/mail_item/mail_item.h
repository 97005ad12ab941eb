// One mail under check: the text the web service receives, the Message-ID that keys every
// cache row about it, its rating and check flags, and the links found in it.
//
// Shared by a reference count: the user-interface thread and the worker thread take and drop
// references at any time (interlocked); the last Release destroys the item. Everything but the
// rating, the rated flag and the check flags is written before the mail is queued and only
// read afterwards; those three are handed between the threads by the queue and the listener,
// which order the accesses, so they carry no lock of their own.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "foundation/base/ref_string.h"
#include "mail/links/link_collection.h"
#include "mail/mail_item/mail_rating.h"

namespace mail {

class MailItem {
 public:
  MailItem();
  MailItem(const MailItem&) = delete;
  MailItem& operator=(const MailItem&) = delete;

  void AddRef();
  // The new count; at 0 the item has deleted itself.
  int32_t Release();

  // Null until set. Stores a copy only when id is not null and no Message-ID is set yet.
  const char* GetMessageId() const;
  void SetMessageId(const char* id);

  // kRatingFailed until set.
  MailRating GetRating() const { return rating_; }
  // Also marks the mail as rated.
  void SetRating(MailRating rating);
  bool HasRating() const { return rated_ != 0; }

  // MailCheckFlags bits; only ever ORed in.
  void AddCheckFlags(uint32_t flags) { check_flags_ |= flags; }
  uint32_t GetCheckFlags() const { return check_flags_; }

  LinkCollection* GetLinks() { return &links_; }
  const LinkCollection* GetLinks() const { return &links_; }

  bool IsHtml() const { return html_ != 0; }
  void SetHtml(bool html) { html_ = html ? 1 : 0; }

  // UTF-16 texts as the script side gave them (widened); null when not given.
  const wchar_t* GetSender() const { return has_sender_ ? sender_.GetString() : nullptr; }
  const wchar_t* GetSubject() const { return has_subject_ ? subject_.GetString() : nullptr; }

  // The mail's text as the web service receives it: header block, "\r\n\r\n", body text.
  // Null until filled.
  const char* GetText() const { return has_text_ ? text_.GetString() : nullptr; }
  int GetTextLength() const { return text_.GetLength(); }
  // Length in bytes of the header block at the start of the text, 0 until filled.
  uint32_t GetHeaderLength() const { return header_length_; }

  // A header field's value from the mail's own header block (FindHeaderValue). With no
  // header block the result is false and *value is left alone.
  bool GetHeader(const char* name, base::RefStringA* value) const;

  // Fill the links from an HTML body or from URLs written out in a plain-text body.
  void EvaluateHtmlLinks(const wchar_t* html);
  bool ScanPlainText(const wchar_t* text);
  // Runs the link marker; its result.
  bool MarkLinks();

 protected:
  virtual ~MailItem();

  // The same for a text of known length (UTF-16 units) without zero units.
  void EvaluateHtmlLinks(const wchar_t* html, int length);
  void ScanPlainText(const wchar_t* text, int length);

  // Takes over the mail's text; its first headerLength bytes are the header block.
  void SetText(base::RefStringA text, uint32_t headerLength);
  void SetSender(base::RefStringW sender);
  void SetSubject(base::RefStringW subject);

 private:
  std::atomic<int32_t> references_{1};
  base::RefStringA text_;
  bool has_text_ = false;
  base::RefStringA message_id_;
  bool has_message_id_ = false;
  uint32_t header_length_ = 0;
  LinkCollection links_;
  MailRating rating_ = kRatingFailed;
  uint8_t rated_ = 0;
  uint32_t check_flags_ = 0;
  base::RefStringW subject_;
  bool has_subject_ = false;
  base::RefStringW sender_;
  bool has_sender_ = false;
  uint8_t html_ = 0;
};

}  // namespace mail
