// The mail item of the Thunderbird edition, built from the strings that the extension's script
// side hands over: the header block, the raw body, the sender and subject lines and the key.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/base/ref_string.h"
#include "mail/mail_item/mail_item.h"

namespace mail {

class ThunderbirdMail : public MailItem {
 public:
  ThunderbirdMail();

  // Chooses the body text, builds the mail's text and Message-ID, collects and marks the
  // links. headers, body, sender and subject are 8-bit text; sender and subject may be null.
  // False for empty or missing headers or body and when the mail has no text part; nothing of
  // a failed fill is kept.
  bool Fill(const char* headers, const char* body, const char* sender, const char* subject,
            int32_t mailKey);
  // The same for a caller that has measured headers and body already: headerLength and
  // bodyLength are their lengths up to their terminating zeros.
  bool Fill(const char* headers, size_t headerLength, const char* body, size_t bodyLength,
            const char* sender, const char* subject, int32_t mailKey);

  // The text of the first HTML text part, else of the last text part; sets the HTML flag.
  // False when the mail has no text part.
  bool ExtractBody(const char* headers, const char* body, base::RefStringA* bodyText);

  int32_t GetMailKey() const { return mail_key_; }
  // The text that body extraction chose; null until filled.
  const char* GetBodyText() const { return has_body_text_ ? body_text_.GetString() : nullptr; }

 protected:
  ~ThunderbirdMail() override;

 private:
  // ExtractBody over the joined text (header block, "\r\n\r\n", body) whose header block
  // is headerLength bytes long.
  bool ChooseBody(const base::RefStringA& text, size_t headerLength, base::RefStringA* bodyText);

  base::RefStringA body_text_;
  bool has_body_text_ = false;
  int32_t mail_key_ = 0;
};

}  // namespace mail
