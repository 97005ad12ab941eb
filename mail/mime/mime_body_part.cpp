/*
 * Parses a MIME part into header fields, decoded content and child parts. Load reads the header,
 * decodes what lies before the first delimiter and leaves the rest to LoadParts, which has
 * LoadPart make a child for each range between delimiters; the child's own Load continues the
 * recursion, limited by nesting_. Content is either in content_ already or still held by the coder
 * in waiting_, so readers run DecodeWaiting before they touch content_, and code that replaces the
 * content drops the waiting coder first.
 */
#include "mail/mime/mime_body_part.h"

#include <algorithm>
#include <cstring>

#include "mail/mime/mime_coder.h"
#include "mail/mime/mime_coder_registry.h"
#include "mail/mime/mime_char.h"
#include "mail/mime/mime_delimiter.h"

namespace mail {

// Defined here, where MimeCoder is a complete type: destroying waiting_ needs the full definition,
// and the class header only declares it.
MimeBodyPart::MimeBodyPart() = default;
MimeBodyPart::~MimeBodyPart() = default;

// nesting_ and decode_on_read_ survive, because LoadPart sets them on a child before Load, which
// begins by clearing.
void MimeBodyPart::Clear() {
  parts_.clear();
  DropWaiting();
  content_.Empty();
  content_length_ = 0;
  has_content_ = false;
  unsplit_ = false;
  MimeHeader::Clear();
}

int32_t MimeBodyPart::Load(const char* text, int32_t length) {
  MimeBodyPart::Clear();
  const int32_t contentStart = MimeHeader::Load(text, length);
  if (contentStart < 1) return contentStart;

  std::string boundary;
  if (GetMediaType() == kMediaMultipart) {
    // At the limit the boundary stays empty, so the whole body takes the path of a plain part
    // below and becomes one undivided content.
    if (nesting_ >= kMaxNesting) {
      unsplit_ = true;
    } else {
      boundary = GetBoundary();
    }
  }
  if (boundary.empty()) {
    if (contentStart < length && !DecodeContent(text + contentStart, length - contentStart)) {
      return -1;
    }
    return length;
  }

  // The search starts on the header's last line break, so that a delimiter line right
  // behind the header is found; the content keeps the delimiter's line break.
  const MimeDelimiter finder(boundary);
  const int32_t first = finder.Find(text, length, std::max(0, contentStart - 2));
  // With contentStart 100 and a delimiter right behind the header, first is 98 and contentEnd 100,
  // so nothing is decoded. With ten bytes in between, first is 110 and twelve bytes are decoded,
  // the line break included.
  const int32_t contentEnd = first < 0 ? length : std::max(first + 2, contentStart);
  if (contentEnd > contentStart && !DecodeContent(text + contentStart, contentEnd - contentStart)) {
    return -1;
  }
  if (first < 0) return length;
  return LoadParts(text, length, first, finder);
}

bool MimeBodyPart::DecodeContent(const char* text, int32_t length) {
  std::unique_ptr<MimeCoder> coder = CreateTransferCoder(GetTransferEncoding());
  coder->SetInput(text, length, false);
  const int64_t bound = std::max<int64_t>(coder->GetDecodeLength(), 0);
  // DecodeWith asks for bound + 4 bytes as an int, so a bound that would overflow is refused here.
  if (bound + 4 > INT32_MAX) return false;
  if (decode_on_read_ && TransferCodersAreBuiltIn()) {
    // A built-in coder cannot fail: the decoding waits, the coder keeps the input.
    waiting_ = std::move(coder);
    has_content_ = true;
    return true;
  }
  if (!DecodeWith(*coder, bound)) return false;
  has_content_ = true;
  return true;
}

bool MimeBodyPart::DecodeWith(MimeCoder& coder, int64_t bound) const {
  // Decoded straight into the content's own block. One byte of the spare room always stays
  // free for the terminating zero.
  base::RefStringA buffer;
  char* out = buffer.GetBuffer(static_cast<int>(bound) + 4);
  const int32_t written = coder.GetOutput(out, static_cast<int32_t>(bound) + 3);
  if (written < 0) {
    buffer.ReleaseBuffer(0);
    return false;
  }
  buffer.ReleaseBuffer(written);
  content_ = std::move(buffer);
  content_length_ = written;
  return true;
}

// Const, yet the first read fills mutable members, so two threads must not make it at once.
// waiting_ is emptied first, so decoding is tried only once.
void MimeBodyPart::DecodeWaiting() const {
  if (!waiting_) return;
  const std::unique_ptr<MimeCoder> coder = std::move(waiting_);
  // Measured when the part loaded; a built-in coder writes at least nothing.
  const int64_t bound = std::max<int64_t>(coder->GetDecodeLength(), 0);
  // has_content_ stays true, so a failure here reads as an empty content.
  if (!DecodeWith(*coder, bound)) content_length_ = 0;
}

void MimeBodyPart::DropWaiting() { waiting_.reset(); }

const base::RefStringA* MimeBodyPart::GetContentText() const {
  DecodeWaiting();
  return has_content_ ? &content_ : nullptr;
}

int32_t MimeBodyPart::LoadParts(const char* text, int32_t length, int32_t delimiter,
                                const MimeDelimiter& finder) {
  for (;;) {
    const int32_t behind = delimiter + finder.GetLength();
    if (length - behind >= 2 && text[behind] == '-' && text[behind + 1] == '-') {
      // The closing delimiter: its line is consumed, whatever follows is not read.
      const int32_t lineEnd = MimeChar::FindByte(text, behind + 2, length, '\n');
      return lineEnd < length ? lineEnd + 1 : length;
    }
    const int32_t lineEnd = MimeChar::FindByte(text, behind, length, '\n');
    const int32_t start = lineEnd < length ? lineEnd + 1 : length;
    // The next delimiter may begin with the line break that ends this delimiter's line.
    const int32_t next = finder.Find(text, length, std::max(start - 2, behind));
    // The search starts up to two bytes before start, so next can lie before it: with start 200
    // and next 198, end becomes 200 and the part is empty instead of having a negative length.
    // Without a further delimiter the part runs to the end of the text.
    const int32_t end = next < 0 ? length : std::max(next, start);
    if (!LoadPart(text + start, end - start)) return -1;
    if (next < 0) return length;
    delimiter = next;
  }
}

bool MimeBodyPart::LoadPart(const char* text, int32_t length) {
  // The media type picks the kind of part; only the content type is read for it.
  MimeHeader header;
  header.SetContentFieldsOnly(true);
  header.Load(text, length);
  std::unique_ptr<MimeBodyPart> part = CreatePartByMediaType(header.GetMainType().c_str());
  // These are set before Load, which checks the nesting limit and passes the settings on to its
  // own children.
  part->nesting_ = nesting_ + 1;
  part->SetContentFieldsOnly(GetContentFieldsOnly());
  part->SetDecodeOnRead(decode_on_read_);
  MimeBodyPart* loaded = part.get();
  parts_.push_back(std::move(part));
  // An empty part between two delimiters has neither header nor content.
  if (length == 0) return true;
  // A part that consumes nothing counts as failed and is deleted again; the parts before it stay.
  if (loaded->Load(text, length) < 1) {
    parts_.pop_back();
    return false;
  }
  return true;
}

int32_t MimeBodyPart::GetText(std::string& text) const {
  DecodeWaiting();
  if (!has_content_) return 0;
  text.assign(content_.GetString(), static_cast<size_t>(content_length_));
  return content_length_;
}

int32_t MimeBodyPart::SetText(const char* text, int32_t length) {
  if (text == nullptr || length < 0) return -1;
  if (length == 0) length = static_cast<int32_t>(std::strlen(text));
  // Otherwise the next read would decode the old input over the new text.
  DropWaiting();
  content_.Empty();
  content_length_ = 0;
  has_content_ = false;
  if (length == 0) return 0;
  content_.Assign(text, length);
  content_length_ = length;
  has_content_ = true;
  return length;
}

int32_t MimeBodyPart::GetContent(char* buffer, int32_t size) const {
  DecodeWaiting();
  if (buffer == nullptr || size <= 0 || !has_content_) return 0;
  const int32_t n = std::min(size, content_length_);
  std::memcpy(buffer, content_.GetString(), static_cast<size_t>(n));
  return n;
}

// parts_ owns the new part. Only the nesting level is handed down, not the settings that LoadPart
// passes on.
MimeBodyPart* MimeBodyPart::CreatePart(const char* mediaType, MimeBodyPart* after) {
  std::unique_ptr<MimeBodyPart> part = CreatePartByMediaType(mediaType);
  part->nesting_ = nesting_ + 1;
  MimeBodyPart* created = part.get();
  auto at = parts_.end();
  if (after != nullptr) {
    auto found = std::find_if(parts_.begin(), parts_.end(),
                              [after](const std::unique_ptr<MimeBodyPart>& p) { return p.get() == after; });
    if (found != parts_.end()) at = std::next(found);
  }
  parts_.insert(at, std::move(part));
  return created;
}

void MimeBodyPart::ErasePart(MimeBodyPart* part) {
  parts_.remove_if([part](const std::unique_ptr<MimeBodyPart>& p) { return p.get() == part; });
}

void MimeBodyPart::DeleteAllParts() { parts_.clear(); }

int32_t MimeBodyPart::GetLeafParts(std::vector<MimeBodyPart*>& list) {
  const size_t before = list.size();
  CollectLeaves(list, false);
  return static_cast<int32_t>(list.size() - before);
}

int32_t MimeBodyPart::GetNamedParts(std::vector<MimeBodyPart*>& list) {
  const size_t before = list.size();
  CollectLeaves(list, true);
  return static_cast<int32_t>(list.size() - before);
}

void MimeBodyPart::CollectLeaves(std::vector<MimeBodyPart*>& list, bool namedOnly) {
  // An unsplit part is a leaf in spite of its type; any other multipart part without children adds
  // nothing.
  if (GetMediaType() == kMediaMultipart && !unsplit_) {
    for (const std::unique_ptr<MimeBodyPart>& part : parts_) part->CollectLeaves(list, namedOnly);
    return;
  }
  if (!namedOnly || !GetName().empty()) list.push_back(this);
}

}  // namespace mail
