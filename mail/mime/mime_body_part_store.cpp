// The writing direction of body parts: text form, length and attached messages.
#include <algorithm>

#include "mail/mime/mime_body_part.h"
#include "mail/mime/mime_char.h"
#include "mail/mime/mime_coder_registry.h"
#include "mail/mime/mime_message.h"
#include "mail/mime/mime_writer.h"

namespace mail {

namespace {

bool EndsWithLineBreak(const std::string& text) {
  return text.size() >= 2 && text[text.size() - 2] == '\r' && text.back() == '\n';
}

}  // namespace

std::string MimeBodyPart::EncodeContent() const {
  DecodeWaiting();
  if (!has_content_) return std::string();
  std::unique_ptr<MimeCoder> coder = CreateTransferCoder(GetTransferEncoding());
  coder->SetInput(content_.GetString(), content_length_, true);
  return RunCoder(*coder);
}

// Counts the bytes StoreTo would write, so the two must change together. The content is encoded in
// full just to be measured.
int32_t MimeBodyPart::GetLength() const {
  const std::string content = EncodeContent();
  int64_t length = static_cast<int64_t>(MimeHeader::GetLength()) + static_cast<int64_t>(content.size());
  if (!parts_.empty()) {
    const int64_t boundary = static_cast<int64_t>(GetBoundary().size());
    // The header always ends with a line break; so may the content.
    bool reuseLineBreak = content.empty() || EndsWithLineBreak(content);
    for (const std::unique_ptr<MimeBodyPart>& part : parts_) {
      // A first delimiter behind an existing line break needs only its two dashes. With a boundary
      // of 5 characters and one child of 40 bytes, that gives 2 + 5 + 2 + 40 here and 4 + 5 + 4
      // for the closing delimiter, 62 in all.
      length += (reuseLineBreak ? 2 : 4) + boundary + 2 + part->GetLength();
      reuseLineBreak = false;
    }
    length += 4 + boundary + 4;
  }
  return static_cast<int32_t>(std::min<int64_t>(length, INT32_MAX));
}

// False means a missing boundary, here or in a child. When the header or content cannot be put in
// full, the result is still true and Store returns the writer's count.
bool MimeBodyPart::StoreTo(MimeTextWriter& writer) const {
  const std::string boundary = GetBoundary();
  if (!parts_.empty() && boundary.empty()) return false;
  if (!StoreFields(writer)) return true;
  const std::string content = EncodeContent();
  if (!writer.Put(content) || parts_.empty()) return true;
  // Load keeps the delimiter's line break in the content; reusing it here keeps a part from
  // growing by a line break each time it is loaded and stored.
  bool reuseLineBreak = content.empty() || EndsWithLineBreak(content);
  for (const std::unique_ptr<MimeBodyPart>& part : parts_) {
    writer.Put(reuseLineBreak ? "--" : "\r\n--");
    writer.Put(boundary);
    writer.Put("\r\n");
    if (!part->StoreTo(writer)) return false;
    reuseLineBreak = false;
  }
  writer.Put("\r\n--");
  writer.Put(boundary);
  writer.Put("--\r\n");
  return true;
}

int32_t MimeBodyPart::Store(char* buffer, int32_t size) const {
  MimeTextWriter writer(buffer, size);
  if (!StoreTo(writer)) return -1;
  return writer.GetWritten();
}

bool MimeBodyPart::AttachMessage(const MimeMessage& message) {
  const int32_t length = message.GetLength();
  if (length < 0) return false;
  // SetText takes length 0 as a request to measure the text, so the extra zero byte gives it an
  // end to find.
  std::vector<char> text(static_cast<size_t>(length) + 1);
  const int32_t written = message.Store(text.data(), length);
  if (written < 0) return false;
  SetText(text.data(), written);
  if (written == 0) {
    content_.Empty();
    has_content_ = false;
  }
  const char* type = GetContentType();
  if (type == nullptr || !MimeChar::StartsWithNoCase(type, "message")) {
    SetContentType("message/rfc822");
  }
  return true;
}

int32_t MimeBodyPart::GetAttachedMessage(MimeMessage& message) const {
  DecodeWaiting();
  if (!has_content_) return 0;
  return message.Load(content_.GetString(), content_length_);
}

}  // namespace mail
