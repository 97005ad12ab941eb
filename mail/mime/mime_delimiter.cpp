#include "mail/mime/mime_delimiter.h"

#include "foundation/base/dcheck.h"
#include "mail/mime/mime_char.h"

namespace mail {

MimeDelimiter::MimeDelimiter(const std::string& boundary)
    : pattern_("\r\n--" + boundary), fallback_(pattern_.size(), 0) {
  int32_t k = 0;
  for (size_t i = 1; i < pattern_.size(); ++i) {
    while (k > 0 && pattern_[i] != pattern_[static_cast<size_t>(k)]) k = fallback_[static_cast<size_t>(k - 1)];
    if (pattern_[i] == pattern_[static_cast<size_t>(k)]) ++k;
    fallback_[i] = k;
  }
}

int32_t MimeDelimiter::Find(const char* text, int32_t length, int32_t from) const {
  const int32_t m = GetLength();
  if (text == nullptr || from < 0 || length - from < m) return -1;
  int32_t k = 0;
  const char first = pattern_[0];
  for (int32_t i = from; i < length; ++i) {
    // Nothing matched yet: the next candidate is the next byte that starts the pattern.
    if (k == 0 && text[i] != first) {
      i = MimeChar::FindByte(text, i, length, first);
      if (i >= length) break;
    }
    BAITWARD_DCHECK(k < m);  // a full match has returned; k indexes the pattern
    while (k > 0 && text[i] != pattern_[static_cast<size_t>(k)]) k = fallback_[static_cast<size_t>(k - 1)];
    if (text[i] == pattern_[static_cast<size_t>(k)]) ++k;
    if (k == m) return i - m + 1;
  }
  return -1;
}

}  // namespace mail
