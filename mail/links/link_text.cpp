#include "mail/links/link_text.h"

#include <cstring>

#include "foundation/base/dcheck.h"
#include "mail/links/html_entities.h"

namespace mail {

namespace {

bool IsLineBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }
// A blank or a line break: all of them lie at or below the space.
bool IsBlankOrBreak(wchar_t c) { return c <= L' ' && (IsBlank(c) || IsLineBreak(c)); }

// Whether decoding changes the text: only references and blanks or breaks do.
bool NeedsDecoding(const wchar_t* text, int length) {
  for (int i = 0; i < length; ++i) {
    const wchar_t c = text[i];
    if (c == L'&' || IsBlankOrBreak(c)) return true;
  }
  return false;
}

}  // namespace

void NormalizeWhitespace(base::RefStringW& text) {
  const int length = text.GetLength();
  if (length == 0) return;
  base::RefStringW result;
  wchar_t* dst = result.GetBuffer(length + 1);
  result.ReleaseBuffer(NormalizeWhitespaceTo(text.GetString(), length, dst));
  text = std::move(result);
}

int NormalizeWhitespaceTo(const wchar_t* src, int length, wchar_t* dst) {
  // A blank run gives at most one space and a break nothing, so dst may be src.
  int n = 0;
  int i = 0;
  if (dst == src) {
    // In place, the text before the first blank or break stays as it is.
    while (i < length && !IsBlankOrBreak(src[i])) ++i;
    n = i;
  }
  while (i < length) {
    const wchar_t c = src[i];
    if (IsLineBreak(c)) {
      ++i;
    } else if (IsBlank(c)) {
      int end = i;
      while (end < length && IsBlank(src[end])) ++end;
      const bool beforeBreak = end < length && IsLineBreak(src[end]);
      if (n > 0 && !beforeBreak) dst[n++] = L' ';
      i = end;
    } else {
      dst[n++] = c;
      ++i;
    }
  }
  BAITWARD_DCHECK(n <= length);  // the text never grows: a buffer of its length holds it
  return n;
}

void DecodeLinkText(base::RefStringW& text) {
  const int length = text.GetLength();
  // Most targets and texts have nothing to decode: their block stays, shared or not.
  if (length == 0 || !NeedsDecoding(text.GetString(), length)) return;
  const wchar_t* before = text.GetString();
  wchar_t* chars = text.GetBuffer(length + 1);
  // A block shared with another string is not written: the string got a new one, and the
  // text is still there in the old block, which the other string keeps.
  if (chars != before) std::memcpy(chars, before, static_cast<size_t>(length) * sizeof(wchar_t));
  int n = DecodeHtmlEntitiesTo(chars, length, chars);
  n = NormalizeWhitespaceTo(chars, n, chars);
  text.ReleaseBuffer(n);
}

base::RefStringW DecodedLinkText(const base::RefStringW& raw) {
  base::RefStringW text;
  const int length = raw.GetLength();
  if (length == 0) return text;
  wchar_t* chars = text.GetBuffer(length + 1);
  int n = DecodeHtmlEntitiesTo(raw.GetString(), length, chars);
  n = NormalizeWhitespaceTo(chars, n, chars);
  text.ReleaseBuffer(n);
  return text;
}

}  // namespace mail
