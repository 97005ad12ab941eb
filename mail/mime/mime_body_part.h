// A body part: its header, its content with the transfer encoding removed, and for a
// multipart part the child parts in text order.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "foundation/base/ref_string.h"
#include "mail/mime/mime_header.h"

namespace mail {

class MimeCoder;
class MimeDelimiter;
class MimeMessage;
class MimeTextWriter;

class MimeBodyPart : public MimeHeader {
 public:
  MimeBodyPart();
  ~MimeBodyPart() override;

  // Deletes the children, frees the content and removes all fields.
  void Clear() override;
  // The text form: header, encoded content and the children between their delimiters.
  int32_t GetLength() const override;
  // Writes the text form; -1 for a part with children but no boundary.
  int32_t Store(char* buffer, int32_t size) const override;
  // Reads header, content and (for a multipart part) the children from the range. The bytes
  // consumed, or 0 or less on failure; a failed load keeps what it had read.
  int32_t Load(const char* text, int32_t length) override;

  bool IsText() const { return GetMediaType() == kMediaText; }

  // The content (zero bytes included) and its length; text stays unchanged without content.
  int32_t GetText(std::string& text) const;
  // The content becomes a copy of the text (length 0: up to its terminating zero). The
  // length, or -1 for a null text or a negative length.
  int32_t SetText(const char* text, int32_t length = 0);
  // The content itself (zero bytes included), shared rather than copied; null without
  // content. Valid until the part changes.
  const base::RefStringA* GetContentText() const;
  // Copies as much of the content as fits; the bytes copied.
  int32_t GetContent(char* buffer, int32_t size) const;

  // The file's bytes become the content, its name (behind the last backslash) the "name"
  // parameter.
  bool ReadFromFile(const char* path);
  // Writes the content to the file, created or truncated; without content nothing is written.
  bool WriteToFile(const char* path) const;

  // A new child made by the part factory for the main media type, inserted behind `after`
  // (at the end when null or not a child).
  MimeBodyPart* CreatePart(const char* mediaType, MimeBodyPart* after = nullptr);
  void ErasePart(MimeBodyPart* part);
  void DeleteAllParts();
  const std::list<std::unique_ptr<MimeBodyPart>>& GetParts() const { return parts_; }

  // The message, written as text, becomes the content; the content type becomes
  // "message/rfc822" unless it is a message type already. False when the message cannot be
  // written.
  bool AttachMessage(const MimeMessage& message);
  // Loads the message from the content; its load result, 0 without content.
  int32_t GetAttachedMessage(MimeMessage& message) const;

  // Appends the leaves below and including this part, depth-first in text order: a multipart
  // part contributes its children's leaves, any other part is a leaf. The number appended.
  int32_t GetLeafParts(std::vector<MimeBodyPart*>& list);
  // The same walk, appending only leaves whose content type has a non-empty "name".
  int32_t GetNamedParts(std::vector<MimeBodyPart*>& list);

  // Whether Load leaves the content encoded until it is first read (off at first), for a
  // reader that looks at few of the parts. The text given to Load must then stay unchanged
  // until the part is read, cleared or loaded again. The load result is the same: only the
  // built-in transfer coders, which cannot fail, are left waiting. Passed on to the parts
  // Load makes.
  void SetDecodeOnRead(bool on) { decode_on_read_ = on; }

  // Multipart parts this deep below the top are not split into children: such a part stays
  // one leaf, so that hostile nesting cannot exhaust the stack.
  static constexpr int32_t kMaxNesting = 64;

 private:
  bool DecodeContent(const char* text, int32_t length);
  // Decodes into the content; false when the coder fails.
  bool DecodeWith(MimeCoder& coder, int64_t bound) const;
  // Decodes content left waiting by Load; nothing when there is none.
  void DecodeWaiting() const;
  void DropWaiting();
  int32_t LoadParts(const char* text, int32_t length, int32_t delimiter,
                    const MimeDelimiter& finder);
  bool LoadPart(const char* text, int32_t length);
  std::string EncodeContent() const;
  bool StoreTo(MimeTextWriter& writer) const;
  void CollectLeaves(std::vector<MimeBodyPart*>& list, bool namedOnly);

  // The content (terminated by a zero). Decoding on read fills it from a const reader.
  mutable base::RefStringA content_;
  mutable int32_t content_length_ = 0;
  bool has_content_ = false;  // false: no content, as opposed to an empty one
  mutable std::unique_ptr<MimeCoder> waiting_;  // its input not decoded yet (see SetDecodeOnRead)
  bool decode_on_read_ = false;
  std::list<std::unique_ptr<MimeBodyPart>> parts_;
  int32_t nesting_ = 0;   // multipart levels above this part
  bool unsplit_ = false;  // a multipart part left whole at the nesting limit
};

}  // namespace mail
